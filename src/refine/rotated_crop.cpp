#include "refine/rotated_crop.h"

#include <opencv2/core/core_c.h>

#include <algorithm>
#include <cmath>

#include "common/numbers.h"

namespace tesmark {
namespace {

// The cosine and sine of an angle, each rounded to float before and after it is scaled.
struct Turn {
    float cos, sin;

    Turn(double angle, double scale)
        : cos(toFloat(toFloat(std::cos(angle)) * scale)), sin(toFloat(toFloat(std::sin(angle)) * scale)) {}
};

struct Source {
    const uint8_t* pixels;
    int32_t step, width, height;
};

uint8_t sampleAnywhere(const Source& source, double xs, double ys) {
    const int32_t ix = truncateToInt(std::floor(xs)), iy = truncateToInt(std::floor(ys));
    const bool betweenColumns = ix >= 0 && ix < source.width - 1;
    const bool betweenRows = iy >= 0 && iy < source.height - 1;
    const double a = xs - ix, b = ys - iy;

    const uint8_t* const top = source.pixels + std::clamp(iy, 0, source.height - 1) * source.step +
                               std::clamp(ix, 0, source.width - 1);
    const uint8_t* const bottom = betweenRows ? top + source.step : top;
    const double p0 = betweenColumns ? top[0] * (1 - a) + top[1] * a : top[0];
    const double p1 = betweenColumns ? bottom[0] * (1 - a) + bottom[1] * a : bottom[0];
    return static_cast<uint8_t>(cvRound((p1 - p0) * b + p0));
}

// For a position whose four neighbours all lie in the source.
uint8_t sampleInside(const Source& source, double xs, double ys) {
    const auto ix = static_cast<int32_t>(xs), iy = static_cast<int32_t>(ys);
    const double a = xs - ix, b = ys - iy;
    const uint8_t* const top = source.pixels + iy * source.step + ix;
    const uint8_t* const bottom = top + source.step;
    const double p0 = top[0] * (1 - a) + top[1] * a, p1 = bottom[0] * (1 - a) + bottom[1] * a;
    return static_cast<uint8_t>(cvRound((p1 - p0) * b + p0));
}

bool isWellInside(const Source& source, double xs, double ys) {
    return xs >= 1 && xs < source.width - 2 && ys >= 1 && ys < source.height - 2;
}

double magnify(double coordinate, float scale) {
    const double value = toFloat(coordinate) / scale;
    const double whole = truncateToInt(value);
    return value - whole >= 0.5 ? whole + 1 : whole;
}

}  // namespace

void cropRotated(const uint8_t* src, int32_t srcStep, int32_t srcWidth, int32_t srcHeight,
                 int32_t regionWidth, float angle, uint8_t* dst, int32_t dstWidth, int32_t dstHeight,
                 int32_t scaledWidth) {
    const Turn turn(-angle, (regionWidth - 1.0) / (scaledWidth - 1.0));
    const float m[6] = {turn.cos,  turn.sin, toFloat(middleOf(srcWidth)),
                        -turn.sin, turn.cos, toFloat(middleOf(srcHeight))};
    sampleQuadrangle8u(src, srcStep, srcWidth, srcHeight, dst, scaledWidth, dstWidth, dstHeight, m);
}

void sampleQuadrangle8u(const uint8_t* src, int32_t srcStep, int32_t srcWidth, int32_t srcHeight,
                        uint8_t* dst, int32_t dstStep, int32_t dstWidth, int32_t dstHeight,
                        const float matrix[6]) {
    const Source source{src, srcStep, srcWidth, srcHeight};
    const double cx = middleOf(dstWidth), cy = middleOf(dstHeight);
    const double A11 = matrix[0], A12 = matrix[1], A13 = (matrix[2] - A11 * cx) - A12 * cy;
    const double A21 = matrix[3], A22 = matrix[4], A23 = (matrix[5] - A21 * cx) - A22 * cy;

    for (int32_t y = 0; y < dstHeight; ++y) {
        double xs = y * A12 + A13, ys = y * A22 + A23;
        const bool inside = isWellInside(source, xs, ys) &&
                            isWellInside(source, xs + A11 * (dstWidth - 1), ys + A21 * (dstWidth - 1));
        // Positions advance by addition, not by a fresh product: the cascades are sensitive to the last bit.
        for (int32_t x = 0; x < dstWidth; ++x, xs += A11, ys += A21) {
            dst[y * dstStep + x] = inside ? sampleInside(source, xs, ys) : sampleAnywhere(source, xs, ys);
        }
    }
}

_sPoint magnifyPoint(_sPoint p, float scale) {
    if (p.isAbsent()) return p;
    return {magnify(p.x, scale), magnify(p.y, scale)};
}

_sPoint rotateScalePoint(_sPoint p, float angle, int32_t outWidth, int32_t outHeight, int32_t outRefWidth,
                         int32_t inWidth, int32_t inHeight, int32_t inRefWidth) {
    if (p.isAbsent()) return p;
    const Turn turn(angle, toFloat((outRefWidth - 1.0) / (inRefWidth - 1.0)));
    const double u = toFloat(p.x) - middleOf(inWidth), v = toFloat(p.y) - middleOf(inHeight);
    return {toFloat((turn.cos * u - turn.sin * v) + middleOf(outWidth)),
            toFloat((turn.sin * u + turn.cos * v) + middleOf(outHeight))};
}

}  // namespace tesmark
