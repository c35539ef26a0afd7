// Affine maps of the plane and their least-squares fit.
#pragma once

#include <cstdint>

#include "common/numbers.h"
#include "estimator/shape.h"

namespace tesmark {

// x' = a x + b y + tx, y' = c x + d y + ty.
struct Affine {
    float a, b, c, d, tx, ty;

    FloatPoint map(FloatPoint point) const {
        const double x = point.x, y = point.y;
        return {toFloat(a * x + b * y + tx), toFloat(c * x + d * y + ty)};
    }
};

constexpr Affine identityTransform = {1, 0, 0, 1, 0, 0};

// Fits the map that takes `source` closest to `target`. Both lists hold numCoords floats, as (x, y)
// pairs; numPoints is not used. Source points on one line give a map that is not finite.
void fitAffine(Affine& transform, const float* target, const float* source, int32_t numPoints,
               int32_t numCoords);

// Applies the linear part of the map to every increment. `out` may be `in`.
void rotateIncrements(_sShape& out, const _sShape& in, const Affine& transform);

}  // namespace tesmark
