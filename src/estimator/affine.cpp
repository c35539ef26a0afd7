#include "estimator/affine.h"

namespace tesmark {
namespace {

FloatPoint centroid(const float* coords, int32_t count) {
    FloatPoint sum{0, 0};
    for (int32_t i = 0; i < count; ++i) {
        const FloatPoint point = pointAt(coords, i);
        sum = {sum.x + point.x, sum.y + point.y};
    }
    const double k = toFloat(1.0 / count);
    return {toFloat(sum.x * k), toFloat(sum.y * k)};
}

// The product is not rounded, the running sum is.
void addProduct(float& sum, double first, double second) {
    sum = toFloat(sum + first * second);
}

double cross(double a, double b, double c, double d) {
    return a * b - c * d;
}

}  // namespace

void fitAffine(Affine& transform, const float* target, const float* source, int32_t /*numPoints*/,
               int32_t numCoords) {
    const int32_t count = numCoords / 2;
    const FloatPoint targetMean = centroid(target, count);
    const FloatPoint sourceMean = centroid(source, count);

    // Second moments of the centred points: (x, y) in the source, (u, v) in the target.
    float sxx = 0, syy = 0, sxy = 0, sxu = 0, syu = 0, sxv = 0, syv = 0;
    for (int32_t i = 0; i < count; ++i) {
        const FloatPoint from = pointAt(source, i), to = pointAt(target, i);
        const float x = from.x - sourceMean.x, y = from.y - sourceMean.y;
        const float u = to.x - targetMean.x, v = to.y - targetMean.y;
        addProduct(sxx, x, x);
        addProduct(syy, y, y);
        addProduct(sxy, x, y);
        addProduct(sxu, x, u);
        addProduct(syu, y, u);
        addProduct(sxv, x, v);
        addProduct(syv, y, v);
    }

    const float q = toFloat(1 / cross(sxx, syy, sxy, sxy));
    transform.a = toFloat(cross(syy, sxu, sxy, syu) * q);
    transform.b = toFloat(cross(sxx, syu, sxy, sxu) * q);
    transform.c = toFloat(cross(syy, sxv, sxy, syv) * q);
    transform.d = toFloat(cross(sxx, syv, sxy, sxv) * q);

    const double meanX = sourceMean.x, meanY = sourceMean.y;
    transform.tx = toFloat(targetMean.x - transform.a * meanX - transform.b * meanY);
    transform.ty = toFloat(targetMean.y - transform.c * meanX - transform.d * meanY);
}

void rotateIncrements(_sShape& out, const _sShape& in, const Affine& transform) {
    for (int32_t l = 0; l < landmarkCount; ++l) {
        const double x = in.landmark(l).x, y = in.landmark(l).y;
        out.setLandmark(
            l, {toFloat(transform.a * x + transform.b * y), toFloat(transform.c * x + transform.d * y)});
    }
}

}  // namespace tesmark
