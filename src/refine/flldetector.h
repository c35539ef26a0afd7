// Slides a point's cascade over a small grey image. A window is named by its top-left pixel.
#pragma once

#include <cstdint>

#include "refine/cascade.h"
#include "refine/group_work.h"

namespace tesmark {

// Entry [r][c] sums the pixels, or their squares, of rows 0..r and columns 0..c of a packed image.
void buildIntegralImages(const uint8_t* image, int32_t width, int32_t height, int32_t* const* integral,
                         uint32_t* const* squared);

// The standard deviation of a window's grey levels, and their mean. The image size is not used.
double windowDeviation(const int32_t* const* integral, const uint32_t* const* squared, int32_t windowWidth,
                       int32_t windowHeight, int32_t windowArea, int32_t x, int32_t y, int32_t imageWidth,
                       int32_t imageHeight, double& mean);

// A feature's response in a window with x >= 1 and y >= 1. The window size is not used.
int32_t featureValue(const int32_t* const* integral, int32_t x, int32_t y, int32_t windowWidth,
                     int32_t windowHeight, const _sCascadeFeature& feature);

// Runs up to stageLimit stages, at most as many as the cascade has, on a window of the record's integral
// image and gives how many passed in a row. The score sums each stage's margin over its threshold, the
// failing stage included.
int32_t evaluateStages(const _sPointCascade& cascade, _sGroupWork* pWork, int32_t stageLimit, int32_t x,
                       int32_t y, double deviation, double& score);

// Scans ROIData, finds the deepest stage that at least two windows passed, and leaves the point's
// position in every window that passed it in normalizedCandidates. Always gives 0.
int32_t scanWindows(const _sPointCascade& cascade, _sGroupWork* pWork, int32_t point);

}  // namespace tesmark
