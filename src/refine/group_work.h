// The refinement's record in the work block, and its run-time parameters.
//
//   | _sGroupWork | candidates | gathered | cells | normalised image | detections | ROI | windows |
//   | two integral images | vote map | visited flags |
//
// The buffers are sized once for the worst case over the loaded points, so no search can outgrow them.
#pragma once

#include <algorithm>
#include <cstdint>

#include "common/carving.h"
#include "refine/geometry.h"
#include "refine/group_shared.h"

namespace tesmark {

constexpr int32_t stageHistogramLength = 100;
static_assert(maxCascadeStages < stageHistogramLength);

// One evaluated position of the detector window.
struct _sDetectFaceInfo {
    double x, y;  // its corner in ROIData
    int32_t stagesPassed;
    double score;
};

// "Size" and "Max" are capacities, "Num" counts the entries in use, 1D is rows and 2D columns.
struct alignas(carvingAlignment) _sGroupWork {
    // The face of the current call, in image pixels.
    const uint8_t* image;  // the host's; rows are imageWidth bytes apart
    int32_t imageWidth, imageHeight;
    Rect faceRect;
    int32_t faceWidth, faceHeight;
    Rect expandedFaceRectClip;  // the part of expandedFaceRect inside the image
    int32_t expandedFaceWidthClip, expandedFaceHeightClip;
    Rect expandedFaceRect;  // the face square with its margins
    int32_t expandedFaceWidth, expandedFaceHeight;

    // The expanded face, resampled for the current point and scale. Its rows are packed, and only
    // the pixels of searchWindow are drawn.
    uint8_t* normalizedFaceImg;
    int32_t normalizedFaceImgMaxWidth, normalizedFaceImgMaxHeight;
    int32_t normalizedFaceImgWidth, normalizedFaceImgHeight;

    // The current point's detections from all scales, in its base frame.
    _sPoint* candidates;
    double* candidatesScore;
    int32_t candidatesSize, candidatesNum;

    // The detections of one scan.
    _sPoint* normalizedCandidates;
    double* normalizedCandidatesScore;
    int32_t normalizedCandidatesSize, normalizedCandidatesNum;

    // The scan.
    Rect searchWindow;                          // in the normalised image
    uint8_t* ROIData;                           // its pixels, mirrored for some points
    int32_t ROIDataMaxWidth, ROIDataMaxHeight;  // only their product matters
    int32_t ROIDataWidth, ROIDataHeight;
    int32_t** integralE;
    int32_t integralESize1D, integralESize2D;
    uint32_t** integralSqurE;
    int32_t integralSqurESize1D, integralSqurESize2D;
    _sDetectFaceInfo* detectFaceInfo;
    _sDetectFaceInfo* detectFaceInfoCur;  // where the scan writes
    int32_t detectFaceInfoNum, detectFaceInfoMaxNum;
    uint16_t featureBins[maxCascadeFeatures];  // of the current window

    // The vote.
    _sPoint* centerFace;  // the candidates gathered around one position
    double* centerFaceScore;
    int32_t centerFaceSize, centerFaceNum;
    float** center;  // the score in each cell, as [x][y]
    int32_t centerSize1D, centerSize2D;
    uint8_t** centerVisited;  // 1 until the cell's neighbourhood has been summed
    int32_t centerVisitedSize1D, centerVisitedSize2D;
    int32_t* candidatesCellX;
    int32_t* candidatesCellY;

    // The parameters, exactly as the host set them, and the scan's count of windows by stages passed.
    int32_t minStdDev;
    int32_t stageHistogram[stageHistogramLength];
    int32_t scanStep[2];
    int32_t stageCount[pointCount];
    uint32_t skipMask;
    int32_t eyeWindowMode;
};

static_assert(sizeof(_sGroupWork) % carvingAlignment == 0, "the buffers follow without padding");

// The steps in x and y with which a point is really scanned.
inline _sIntPoint usableScanStep(const _sGroupWork* pWork, int32_t point) {
    if (isEye(point)) return {1, 1};
    return {std::max(pWork->scanStep[0], 1), std::max(pWork->scanStep[1], 1)};
}

// Carves the buffers for the points of a mask from `start` and gives the bytes that they take. When
// sizePass is 1 it writes to the record alone.
uint32_t layoutGroupWork(_sGroupWork* pWork, int32_t normalizedFaceSize, uint32_t mask, int32_t sizePass,
                         Cursor start);

// The bytes of the record and its buffers for a loaded region; 0 for null.
uint32_t groupGetWorkMemorySize(const _sGroupShared* groupShared);

// Lays out that many aligned bytes and gives every parameter its default.
int16_t groupInitWorkMemory(const _sGroupShared* groupShared, _sGroupWork* pWork);

// Whether the buffers are large enough for a region's points, as they are for the region they were laid out
// for.
bool groupWorkSuffices(const _sGroupShared& groupShared, const _sGroupWork* pWork);

int16_t groupSetParameter(_sGroupWork* pWork, int32_t paramId, int32_t paramIndex, const int32_t* paramValue);
int16_t groupGetParameter(_sGroupWork* pWork, int32_t paramId, int32_t paramIndex, int32_t* paramValue);

}  // namespace tesmark
