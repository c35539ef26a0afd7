#include "refine/group_work.h"

#include <iterator>

#include "common/numbers.h"

namespace tesmark {
namespace {

// The worst case over the points of a mask.
struct Capacities {
    int32_t scaleCount = 0;
    int32_t imageSide = 0;
    int32_t voteSide = 0;
    int32_t searchWidth = 0, searchHeight = 0, searchArea = 0;
};

Capacities capacitiesFor(int32_t faceSize, uint32_t mask) {
    Capacities most;
    double maxScale = 0;
    int32_t maxEyeDistance = 0;
    for (int32_t point = 0; point < pointCount; ++point) {
        if (!hasPoint(mask, point)) continue;
        _sPointParam param{};
        readCatalogue(point, param);
        most.scaleCount = std::max(most.scaleCount, param.numScales);
        maxScale = std::max(maxScale, *std::max_element(param.scales, param.scales + param.numScales));
        maxEyeDistance = std::max(maxEyeDistance, param.eyeDistance);
    }

    // The eyes are searched at a fixed size. The other points' crops grow as the eyes come closer.
    const double scaledSide = faceSize * (maxScale + 0.1);
    const int32_t eyeImageSide = truncateToInt(scaledSide + 1.0);
    const bool hasCrops = (mask & allPointsMask & ~eyesMask) != 0;
    most.imageSide =
        hasCrops ? truncateToInt(scaledSide * maxEyeDistance / minEyeDistance) + 1 : eyeImageSide;
    most.voteSide = (hasCrops ? faceSize * maxEyeDistance / minEyeDistance : faceSize) + 1;

    // No region around this centre is clipped, so each has its full size.
    const double centre = eyeImageSide / 2.0;
    for (int32_t point = 0; point < pointCount; ++point) {
        if (!hasPoint(mask | eyesMask, point)) continue;
        Rect region{};
        computeSearchRegion(point, most.imageSide, most.imageSide, centre, centre, 0, region);
        most.searchWidth = std::max(most.searchWidth, region.width());
        most.searchHeight = std::max(most.searchHeight, region.height());
        most.searchArea = std::max(most.searchArea, region.width() * region.height());
    }
    return most;
}

// Checks the arguments of a parameter call, then lets `access` have the parameter's field.
template <class Access>
int16_t accessParameter(_sGroupWork* pWork, int32_t id, int32_t index, const int32_t* value, Access access) {
    if (!pWork) return statusBadWork;
    if (!value) return statusBadValue;

    const auto scalar = [&](auto& field) {
        access(field);
        return statusOk;
    };
    const auto entryOf = [&](auto& array) {
        return static_cast<uint32_t>(index) < std::size(array) ? scalar(array[index]) : statusBadShared;
    };
    switch (id) {
        case paramMinStdDev:
            return scalar(pWork->minStdDev);
        case paramScanStep:
            return entryOf(pWork->scanStep);
        case paramStageCount:
            return entryOf(pWork->stageCount);
        case paramSkipMask:
            return scalar(pWork->skipMask);
        case paramEyeWindowMode:
            return scalar(pWork->eyeWindowMode);
        default:
            return statusBadParamId;
    }
}

}  // namespace

uint32_t layoutGroupWork(_sGroupWork* pWork, int32_t normalizedFaceSize, uint32_t mask, int32_t sizePass,
                         Cursor start) {
    const Capacities most = capacitiesFor(normalizedFaceSize, mask);
    const int32_t perScan = most.searchArea;
    const int32_t perPoint = most.searchArea * most.scaleCount;
    const bool real = sizePass != 1;
    Cursor pMemory = start;

    pWork->candidates = takeArrayOf<_sPoint>(perPoint, pMemory);
    pWork->candidatesScore = takeArrayOf<double>(perPoint, pMemory);
    pWork->centerFace = takeArrayOf<_sPoint>(perPoint, pMemory);
    pWork->centerFaceScore = takeArrayOf<double>(perPoint, pMemory);
    pWork->candidatesCellX = takeArrayOf<int32_t>(perPoint, pMemory);
    pWork->candidatesCellY = takeArrayOf<int32_t>(perPoint, pMemory);
    pWork->candidatesSize = pWork->centerFaceSize = perPoint;
    pWork->candidatesNum = pWork->centerFaceNum = 0;

    pWork->normalizedFaceImg = takeArrayOf<uint8_t>(most.imageSide * most.imageSide, pMemory);
    pWork->normalizedFaceImgMaxWidth = pWork->normalizedFaceImgMaxHeight = most.imageSide;

    pWork->normalizedCandidates = takeArrayOf<_sPoint>(perScan, pMemory);
    pWork->normalizedCandidatesScore = takeArrayOf<double>(perScan, pMemory);
    pWork->ROIData = takeArrayOf<uint8_t>(perScan, pMemory);
    pWork->detectFaceInfo = pWork->detectFaceInfoCur = takeArrayOf<_sDetectFaceInfo>(perScan, pMemory);
    pWork->normalizedCandidatesSize = pWork->ROIDataMaxWidth = pWork->detectFaceInfoMaxNum = perScan;
    pWork->ROIDataMaxHeight = 1;
    pWork->normalizedCandidatesNum = pWork->detectFaceInfoNum = 0;

    pWork->integralE = take2DArrayOf<int32_t>(most.searchHeight, most.searchWidth, real, pMemory);
    pWork->integralSqurE = take2DArrayOf<uint32_t>(most.searchHeight, most.searchWidth, real, pMemory);
    pWork->integralESize1D = pWork->integralSqurESize1D = most.searchHeight;
    pWork->integralESize2D = pWork->integralSqurESize2D = most.searchWidth;

    pWork->center = take2DArrayOf<float>(most.voteSide, most.voteSide, real, pMemory);
    pWork->centerVisited = take2DArrayOf<uint8_t>(most.voteSide, most.voteSide, real, pMemory);
    pWork->centerSize1D = pWork->centerSize2D = most.voteSide;
    pWork->centerVisitedSize1D = pWork->centerVisitedSize2D = most.voteSide;

    pWork->minStdDev = 0;
    return static_cast<uint32_t>(usedMemory(start, alignUp8(pMemory)));
}

uint32_t groupGetWorkMemorySize(const _sGroupShared* groupShared) {
    if (!groupShared) return 0;
    _sGroupWork scratch;
    return uint32_t{sizeof scratch} +
           layoutGroupWork(&scratch, groupShared->normalizedFaceSize, groupShared->mask, 1, 0);
}

int16_t groupInitWorkMemory(const _sGroupShared* groupShared, _sGroupWork* pWork) {
    if (!groupShared) return statusBadShared;
    if (!pWork) return statusBadWork;

    layoutGroupWork(pWork, groupShared->normalizedFaceSize, groupShared->mask, 0, cursorAt(pWork + 1));
    pWork->scanStep[0] = pWork->scanStep[1] = 2;
    for (int32_t point = 0; point < pointCount; ++point) {
        pWork->stageCount[point] =
            hasPoint(groupShared->mask, point) ? groupShared->cascade[point].numOfNode[0] : 0;
    }
    pWork->skipMask = 0;
    pWork->eyeWindowMode = 0;
    return statusOk;
}

bool groupWorkSuffices(const _sGroupShared& groupShared, const _sGroupWork* pWork) {
    // The other capacities grow with these.
    const Capacities needed = capacitiesFor(groupShared.normalizedFaceSize, groupShared.mask);
    return needed.imageSide <= pWork->normalizedFaceImgMaxWidth &&
           needed.searchArea <= pWork->detectFaceInfoMaxNum && needed.searchWidth <= pWork->integralESize2D &&
           needed.searchHeight <= pWork->integralESize1D;
}

int16_t groupSetParameter(_sGroupWork* pWork, int32_t paramId, int32_t paramIndex,
                          const int32_t* paramValue) {
    return accessParameter(pWork, paramId, paramIndex, paramValue, [&](auto& field) {
        field = paramId == paramSkipMask ? *paramValue & ~int32_t{eyesMask} : *paramValue;
    });
}

int16_t groupGetParameter(_sGroupWork* pWork, int32_t paramId, int32_t paramIndex, int32_t* paramValue) {
    return accessParameter(pWork, paramId, paramIndex, paramValue,
                           [&](const auto& field) { *paramValue = field; });
}

}  // namespace tesmark
