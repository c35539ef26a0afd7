// Bilinear resizing with 10-bit weights. The cascades see its pixels, so every value is part of the result.
#pragma once

#include <cstdint>

#include "refine/geometry.h"

namespace tesmark {

// Where one destination column or row comes from.
struct _sResizeCoef {
    int32_t index;   // source column or row
    int32_t weight;  // of the next one, from 0 to 1024
};

// Resamples src, which is the part of a region that lies inside the image, into a window of
// dstWidth x dstHeight, at the scale that takes the whole region to scaledWidth x scaledHeight. Rows of dst
// are scaledWidth bytes apart. Pixels that would need more than src holds are not written, nor
// are those outside `wanted`; the others have the same values whatever is wanted.
void resizeRegionBilinear(const uint8_t* src, int32_t srcStep, int32_t srcWidth, int32_t srcHeight,
                          int32_t regionWidth, int32_t regionHeight, uint8_t* dst, int32_t dstWidth,
                          int32_t dstHeight, int32_t scaledWidth, int32_t scaledHeight,
                          const Rect& wanted = everywhere);

// The kernel: writes columns xBegin..xEnd - 1 of rows yBegin..yEnd - 1. row0 and row1 are scratch of
// dstWidth entries each.
void resizeBilinear8u(const uint8_t* src, int32_t srcStep, int32_t srcHeight, uint8_t* dst, int32_t dstStep,
                      int32_t dstWidth, int32_t xBegin, int32_t xEnd, int32_t yBegin, int32_t yEnd,
                      const _sResizeCoef* xTable, const _sResizeCoef* yTable, int32_t* row0, int32_t* row1);

}  // namespace tesmark
