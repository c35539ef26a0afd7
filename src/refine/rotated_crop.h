// Cuts a turned and scaled crop out of the face region, and maps points between such frames. The cascades
// see the crop's pixels, so every value is part of the result. Angles are in radians, with y downward.
#pragma once

#include <cstdint>

#include "refine/geometry.h"

namespace tesmark {

// The two samplers write only the pixels inside `wanted`, which have the same values whatever is wanted.

// Fills a window of dstWidth x dstHeight, whose rows are scaledWidth bytes apart, from the middle of src
// outward. A source line at `angle` comes out level, and regionWidth source pixels span scaledWidth.
void cropRotated(const uint8_t* src, int32_t srcStep, int32_t srcWidth, int32_t srcHeight,
                 int32_t regionWidth, float angle, uint8_t* dst, int32_t dstWidth, int32_t dstHeight,
                 int32_t scaledWidth, const Rect& wanted = everywhere);

// The pixel at offset (u, v) from the window's middle samples the source bilinearly at
// (m[0] u + m[1] v + m[2], m[3] u + m[4] v + m[5]). Outside the source its border is repeated.
void sampleQuadrangle8u(const uint8_t* src, int32_t srcStep, int32_t srcWidth, int32_t srcHeight,
                        uint8_t* dst, int32_t dstStep, int32_t dstWidth, int32_t dstHeight,
                        const float matrix[6], const Rect& wanted = everywhere);

// Divides by the scale and rounds: positive halves go up, negative values toward zero.
_sPoint magnifyPoint(_sPoint p, float scale);

// Turns a point about the middle of the input frame, scales it by (outRefWidth - 1) / (inRefWidth - 1) and
// places it about the middle of the output frame.
_sPoint rotateScalePoint(_sPoint p, float angle, int32_t outWidth, int32_t outHeight, int32_t outRefWidth,
                         int32_t inWidth, int32_t inHeight, int32_t inRefWidth);

}  // namespace tesmark
