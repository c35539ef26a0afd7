#include "support/model_files.h"

#include "support/scratch.h"

namespace tesmark::support {
namespace {

template <class... Values>
void append(std::string& bytes, const Values&... values) {
    (bytes.append(reinterpret_cast<const char*>(&values), sizeof values), ...);
}

}  // namespace

std::string estimatorPath(const std::string& modelFolder) {
    return modelFolder + "/t[9]/2.estimator.bin";
}

std::string pointFolder(const std::string& modelFolder, int32_t point) {
    return modelFolder + "/VandrelModels/" + pointNames[point];
}

void writeEstimator(const std::string& modelFolder, const _sEstimatorModel& model) {
    std::string bytes;
    append(bytes, model);
    writeFile(estimatorPath(modelFolder), bytes);
}

void writeCascade(const std::string& folder, const CascadeData& cascade) {
    std::string casInfo, features, binInfo;
    append(casInfo, static_cast<int32_t>(cascade.size()));
    int32_t serial = 0;
    for (const StageData& stage : cascade) {
        append(casInfo, 0.0, static_cast<int32_t>(stage.features.size()), stage.binCount, stage.threshold, 0);
        if (serial > 0) append(casInfo, serial - 1, serial);
        ++serial;

        for (const FeatureData& f : stage.features) {
            append(features, f.upper, f.lower, f.height, f.x2, f.y2, f.type, f.thirdsByHeight, f.width, f.x1,
                   f.y1);
            for (const float value : f.bins) append(binInfo, value);
        }
        for (const float value : stage.chain) append(binInfo, value);
    }
    writeFile(folder + "/CasInfo.dat", casInfo);
    writeFile(folder + "/Features.dat", features);
    writeFile(folder + "/BinInfo.dat", binInfo);
}

}  // namespace tesmark::support
