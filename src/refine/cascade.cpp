// The files are little-endian and have no padding.
//
//   CasInfo.dat   i32 stage count, then for each stage
//                   f64 spare | i32 features | i32 binCount | f64 threshold | i32 spare
//                   and, except in the first stage, | i32 parent | i32 serial
//   Features.dat  for each feature of each stage
//                   f64 upper | f64 lower | i32 height | i32 x2 | i32 y2 | u8 type |
//                   i32 thirdsByHeight | i32 width | i32 x1 | i32 y1
//   BinInfo.dat   for each stage, binCount + 1 f32 for each of its features; then, except in the last
//                 stage, its chain table: binCount + 1 f32 for every feature so far
#include "refine/cascade.h"

#include <algorithm>
#include <initializer_list>

#include "common/files.h"
#include "common/numbers.h"
#include "refine/catalogue.h"

namespace tesmark {
namespace {

constexpr char casInfoName[] = "CasInfo.dat";
constexpr char featuresName[] = "Features.dat";
constexpr char binInfoName[] = "BinInfo.dat";

// Reads values in sequence. Past the file's end they are 0, and the shortfall is remembered.
class ModelFile {
public:
    ModelFile(const char* folder, const char* name) {
        // The longest name decides for all, so that a folder that can be sized can also be loaded.
        char path[modelPathCapacity];
        if (joinPath(path, folder, featuresName) && joinPath(path, folder, name)) {
            file_.reset(std::fopen(path, "rb"));
        }
    }

    bool isOpen() const { return file_ != nullptr; }
    bool wasShort() const { return wasShort_; }

    template <class T>
    T read() {
        T value;
        if (std::fread(&value, sizeof value, 1, file_.get()) == 1) return value;
        wasShort_ = true;
        return 0;
    }

private:
    File file_;
    bool wasShort_ = false;
};

// The checked content of CasInfo.dat.
struct StageHeaders {
    enum Fault { none, noStages, tooManyStages, damaged };

    Fault fault = none;
    int32_t count = 0;
    _sCascadeStage stages[maxCascadeStages] = {};
};

_sCascadeStage readStageHeader(ModelFile& casInfo, bool isFirst) {
    _sCascadeStage stage{};
    stage.spareDouble = casInfo.read<double>();
    stage.numFeatures = casInfo.read<int32_t>();
    stage.binCount = casInfo.read<int32_t>();
    stage.numThresholds = 1;
    stage.threshold[0] = casInfo.read<double>();
    stage.spareInt = casInfo.read<int32_t>();
    stage.mserial = -1;
    if (!isFirst) {
        [[maybe_unused]] const auto recnode_mParent = casInfo.read<int32_t>();
        stage.mserial = casInfo.read<int32_t>();
    }
    return stage;
}

StageHeaders readStageHeaders(ModelFile& casInfo) {
    const auto count = casInfo.read<int32_t>();
    if (casInfo.wasShort()) return {StageHeaders::damaged};
    if (count < 1) return {StageHeaders::noStages};
    if (count > maxCascadeStages) return {StageHeaders::tooManyStages};

    StageHeaders headers{StageHeaders::none, count};
    int32_t featureRoom = maxCascadeFeatures;
    for (int32_t s = 0; s < count; ++s) {
        const _sCascadeStage stage = readStageHeader(casInfo, s == 0);
        const bool featuresFit = stage.numFeatures >= 0 && stage.numFeatures <= featureRoom;
        const bool binsFit = stage.binCount >= 0 && stage.binCount <= lastBin;
        if (casInfo.wasShort() || !featuresFit || !binsFit) return {StageHeaders::damaged};
        featureRoom -= stage.numFeatures;
        headers.stages[s] = stage;
    }
    return headers;
}

void derivePartSizes(_sCascadeFeature& feature) {
    const auto splitHeight = [&](int32_t parts) {
        feature.partHeight = static_cast<int8_t>(feature.height / parts);
    };
    const auto splitWidth = [&](int32_t parts) {
        feature.partWidth = static_cast<int8_t>(feature.width / parts);
    };
    if (feature.type == threeParts) {
        feature.thirdsByHeight ? splitHeight(3) : splitWidth(3);
    } else if (feature.type == checkerboard || feature.type == sixParts) {
        splitHeight(feature.type == sixParts ? 3 : 2);
        splitWidth(2);
    }
}

_sCascadeFeature readFeature(ModelFile& features, ModelFile& binInfo, int32_t binCount) {
    _sCascadeFeature feature{};
    feature.upper = toFloat(features.read<double>());
    feature.lower = toFloat(features.read<double>());
    feature.height = features.read<int32_t>();
    feature.x2 = features.read<int32_t>();
    feature.y2 = features.read<int32_t>();
    feature.type = features.read<uint8_t>();
    feature.thirdsByHeight = features.read<int32_t>();
    feature.width = features.read<int32_t>();
    feature.x1 = features.read<int32_t>();
    feature.y1 = features.read<int32_t>();

    feature.binCount = static_cast<uint16_t>(binCount);
    feature.scale = toFloat(binCount / (double{feature.upper} - feature.lower));
    feature.vertical = feature.type == twoRectangles && feature.x1 == feature.x2;
    derivePartSizes(feature);

    for (int32_t b = 0; b <= binCount; ++b) feature.bins[b][0] = binInfo.read<float>();
    return feature;
}

void readChainTable(float* table, ModelFile& binInfo, const _sCascadeFeature* features, int32_t count) {
    for (int32_t t = 0; t < count; ++t) {
        for (int32_t b = 0; b < binsPerFeature; ++b) {
            *table++ = b <= features[t].binCount ? binInfo.read<float>() : 0;
        }
    }
}

// Whether every column and row at which featureValue reads the integral image lies inside any scanned
// image. A scan keeps one pixel free on each side of its windows, and a rectangle is read at its last
// pixel and just before its first, so its edges may lie from 0 to one past the window's size.
bool staysInScannedImage(const _sCascadeFeature& f, int32_t windowWidth, int32_t windowHeight) {
    const auto within = [](int32_t size, std::initializer_list<int64_t> edges) {
        return std::min(edges) >= 0 && std::max(edges) <= size + 1;
    };
    const auto columns = [&](std::initializer_list<int64_t> edges) { return within(windowWidth, edges); };
    const auto rows = [&](std::initializer_list<int64_t> edges) { return within(windowHeight, edges); };

    const int64_t left = f.x1, top = f.y1, width = f.width, height = f.height;
    switch (f.type) {
        case twoRectangles:
            return f.vertical ? columns({left, left + width}) && rows({top, top + height, f.y2 + height})
                              : columns({left, left + width, f.x2 + width}) && rows({top, top + height});
        case threeParts:
            return f.thirdsByHeight ? columns({left, left + width}) && rows({top, top + 3 * f.partHeight})
                                    : columns({left, left + 3 * f.partWidth}) && rows({top, top + height});
        case checkerboard:
            return columns({left, left + 2 * f.partWidth}) && rows({top, top + 2 * f.partHeight});
        default:
            return true;
    }
}

bool allFeaturesStayInScannedImage(const _sPointCascade& cascade, int32_t slot) {
    const _sCascadeStage& last = cascade.stages[slot][cascade.numOfNode[slot] - 1];
    return std::all_of(cascade.features[slot], last.firstFeature + last.numFeatures,
                       [&](const _sCascadeFeature& feature) {
                           return staysInScannedImage(feature, cascade.windowWidth, cascade.windowHeight);
                       });
}

int32_t readCascade(_sPointCascade& cascade, const char* folder, int32_t slot) {
    ModelFile casInfo(folder, casInfoName);
    if (!casInfo.isOpen()) return -1;
    ModelFile features(folder, featuresName);
    if (!features.isOpen()) return -2;
    ModelFile binInfo(folder, binInfoName);
    if (!binInfo.isOpen()) return -3;

    const StageHeaders headers = readStageHeaders(casInfo);
    if (headers.fault == StageHeaders::noStages) return -4;
    if (headers.fault == StageHeaders::tooManyStages) return -5;
    if (headers.fault == StageHeaders::damaged) return -6;

    cascade.numOfNode[slot] = headers.count;
    int32_t featureTotal = 0;
    for (int32_t s = 0; s < headers.count; ++s) {
        _sCascadeStage& stage = cascade.stages[slot][s];
        stage = headers.stages[s];
        stage.firstFeature = cascade.features[slot] + featureTotal;
        std::generate_n(stage.firstFeature, stage.numFeatures,
                        [&] { return readFeature(features, binInfo, stage.binCount); });
        featureTotal += stage.numFeatures;
        if (s + 1 < headers.count) {
            readChainTable(cascade.chainTables[slot][s], binInfo, cascade.features[slot], featureTotal);
        }
        if (features.wasShort() || binInfo.wasShort()) return -6;
    }
    return 0;
}

}  // namespace

int32_t layoutCascade(_sPointCascade& cascade, const char* folder, int32_t slot, Cursor cursor) {
    ModelFile casInfo(folder, casInfoName);
    if (!casInfo.isOpen()) return -1;
    const StageHeaders headers = readStageHeaders(casInfo);
    if (headers.fault == StageHeaders::noStages) return -2;
    if (headers.fault == StageHeaders::tooManyStages) return -3;
    if (headers.fault == StageHeaders::damaged) return -4;

    Cursor pMemory = cursor;
    cascade.stages[slot] = takeArrayOf<_sCascadeStage>(headers.count, pMemory);
    int32_t featureTotal = 0;
    for (int32_t s = 0; s < headers.count; ++s) {
        featureTotal += headers.stages[s].numFeatures;
        if (s + 1 < headers.count) {
            cascade.chainTables[slot][s] = takeArrayOf<float>(featureTotal * binsPerFeature, pMemory);
        }
    }
    cascade.features[slot] = takeArrayOf<_sCascadeFeature>(featureTotal, pMemory);
    return static_cast<int32_t>(usedMemory(cursor, alignUp8(pMemory)));  // the limits keep it below 180 MB
}

int32_t loadCascade(_sPointCascade& cascade, const char* folder, int32_t slot) {
    const int32_t result = readCascade(cascade, folder, slot);
    if (result < 0) clearPointCascade(cascade);
    return result;
}

int32_t initPointCascade(_sPointCascade& cascade, const char* folder, int32_t windowWidth,
                         int32_t windowHeight, float relX, float relY) {
    cascade.windowWidth = windowWidth;
    cascade.windowHeight = windowHeight;
    cascade.relX = relX;
    cascade.relY = relY;
    cascade.windowArea = windowWidth * windowHeight;

    for (int32_t slot = 0; slot < cascadeSlotCount; ++slot) {
        if (loadCascade(cascade, folder, slot) < 0 || !allFeaturesStayInScannedImage(cascade, slot)) {
            clearPointCascade(cascade);
            return -1;
        }
    }
    return 0;
}

void clearPointCascade(_sPointCascade& cascade) {
    cascade = {};
}

}  // namespace tesmark
