#include "refine/rotated_crop.h"

#include <opencv2/core/core_c.h>

#include <array>
#include <cmath>
#include <cstddef>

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

// Reading a grey level from here is cheaper than converting it.
constexpr auto greyLevels = [] {
    std::array<double, 256> levels{};
    for (int level = 0; level < 256; ++level) levels[level] = level;
    return levels;
}();

// The one formula of a sample: a and b are its fractions of the way to the next column and row, which lie
// `right` and `down` bytes on.
uint8_t interpolate(const uint8_t* top, std::ptrdiff_t right, std::ptrdiff_t down, double a, double b) {
    const auto across = [&](const uint8_t* row) {
        return greyLevels[row[0]] * (1 - a) + greyLevels[row[right]] * a;
    };
    const double p0 = across(top), p1 = across(top + down);
    return static_cast<uint8_t>(cvRound((p1 - p0) * b + p0));
}

// For a position whose four neighbours all lie in the source.
uint8_t sampleInside(const Source& source, _sPoint at) {
    const auto ix = static_cast<std::ptrdiff_t>(at.x), iy = static_cast<std::ptrdiff_t>(at.y);
    return interpolate(source.pixels + iy * source.step + ix, 1, source.step, at.x - static_cast<double>(ix),
                       at.y - static_cast<double>(iy));
}

// Beyond the border the fraction is 0, so the border's own value comes out.
uint8_t sampleAnywhere(const Source& source, _sPoint at) {
    const double x = clampFromZero(at.x, source.width - 1.0), y = clampFromZero(at.y, source.height - 1.0);
    const auto ix = static_cast<int32_t>(x), iy = static_cast<int32_t>(y);
    return interpolate(source.pixels + iy * source.step + ix, x > ix, y > iy ? source.step : 0, x - ix,
                       y - iy);
}

// With a pixel to spare, for what the additions along a row may drift.
bool isWellInside(const Source& source, _sPoint at) {
    return at.x >= 1 && at.x < source.width - 2 && at.y >= 1 && at.y < source.height - 2;
}

// Positions advance by addition, not by a fresh product: the cascades are sensitive to the last bit.
void advance(_sPoint& at, _sPoint step) {
    at = {at.x + step.x, at.y + step.y};
}

void sampleRun(const Source source, _sPoint at, _sPoint step, uint8_t* out, int32_t count) {
    const _sPoint last = {at.x + step.x * (count - 1), at.y + step.y * (count - 1)};
    if (isWellInside(source, at) && isWellInside(source, last)) {
        for (int32_t i = 0; i < count; ++i, advance(at, step)) out[i] = sampleInside(source, at);
    } else {
        for (int32_t i = 0; i < count; ++i, advance(at, step)) out[i] = sampleAnywhere(source, at);
    }
}

double magnify(double coordinate, float scale) {
    const double value = toFloat(coordinate) / scale;
    const double whole = truncateToInt(value);
    return value - whole >= 0.5 ? whole + 1 : whole;
}

}  // namespace

void cropRotated(const uint8_t* src, int32_t srcStep, int32_t srcWidth, int32_t srcHeight,
                 int32_t regionWidth, float angle, uint8_t* dst, int32_t dstWidth, int32_t dstHeight,
                 int32_t scaledWidth, const Rect& wanted) {
    const Turn turn(-angle, (regionWidth - 1.0) / (scaledWidth - 1.0));
    const float m[6] = {turn.cos,  turn.sin, toFloat(middleOf(srcWidth)),
                        -turn.sin, turn.cos, toFloat(middleOf(srcHeight))};
    sampleQuadrangle8u(src, srcStep, srcWidth, srcHeight, dst, scaledWidth, dstWidth, dstHeight, m, wanted);
}

void sampleQuadrangle8u(const uint8_t* src, int32_t srcStep, int32_t srcWidth, int32_t srcHeight,
                        uint8_t* dst, int32_t dstStep, int32_t dstWidth, int32_t dstHeight,
                        const float matrix[6], const Rect& wanted) {
    const Source source{src, srcStep, srcWidth, srcHeight};
    const double cx = middleOf(dstWidth), cy = middleOf(dstHeight);
    const double A11 = matrix[0], A12 = matrix[1], A13 = (matrix[2] - A11 * cx) - A12 * cy;
    const double A21 = matrix[3], A22 = matrix[4], A23 = (matrix[5] - A21 * cx) - A22 * cy;
    const _sPoint step = {A11, A21};

    const Rect area = intersection(wanted, wholeImage(dstWidth, dstHeight));
    if (area.isEmpty()) return;

    // The columns before the area must be stepped over too. Each addition waits for the last, so several
    // rows make that way side by side.
    constexpr int32_t band = 4;
    for (int32_t y = area.y0; y <= area.y1; y += band) {
        _sPoint starts[band];
        for (int32_t r = 0; r < band; ++r) starts[r] = {(y + r) * A12 + A13, (y + r) * A22 + A23};
        for (int32_t x = 0; x < area.x0; ++x) {
            for (_sPoint& start : starts) advance(start, step);
        }
        for (int32_t r = 0; r < band && y + r <= area.y1; ++r) {
            sampleRun(source, starts[r], step, dst + (y + r) * dstStep + area.x0, area.width());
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
