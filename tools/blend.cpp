/*
 * Blends a colour into the pixels of an image, by multiplying or screening, and sets single
 * pixels. Lines, rectangles, spans and ellipses are reduced to half-open blocks, which
 * forEachPixel() clips and visits; traceEllipse() supplies the bands of rows that make up an
 * ellipse. Lines may reach the last row and column of the image, while the other blocks end one
 * short of both.
 */
#include "tools/blend.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "common/image.h"
#include "common/numbers.h"

namespace tesmark {
namespace {

constexpr int32_t channels = 3;

// The cast keeps the low eight bits: 128.9 gives 128, and 300 gives 44 instead of being held at
// 255.
uint8_t lowByte(double value) {
    return static_cast<uint8_t>(truncateToInt(value));
}

std::array<uint8_t, channels> toPixel(CvScalar colour) {
    return {lowByte(colour.val[0]), lowByte(colour.val[1]), lowByte(colour.val[2])};
}

// The pixels with x0 <= x < x1 and y0 <= y < y1, in numbers wide enough for any sum of coordinates.
struct Block {
    int64_t x0, y0, x1, y1;
};

// Visits the pixels of a block that lie left of xEnd and above yEnd.
template <class Visit>
void forEachPixel(IplImage* image, const Block& block, int32_t xEnd, int32_t yEnd, Visit visit) {
    if (image->nChannels < channels) return;
    // A block that is empty, backward or outside the image never reaches visit.
    for (int64_t y = std::max<int64_t>(block.y0, 0); y < std::min<int64_t>(block.y1, yEnd); ++y) {
        for (int64_t x = std::max<int64_t>(block.x0, 0); x < std::min<int64_t>(block.x1, xEnd); ++x) {
            visit(imageRow(image, static_cast<int32_t>(y)) + channels * x);
        }
    }
}

void multiplyLine(IplImage* image, const Block& line, CvScalar colour) {
    const auto tint = toPixel(colour);
    forEachPixel(image, line, image->width, image->height,
                 [&](uint8_t* pixel) { blendMultiplyPixel(pixel, pixel, tint.data(), 1, 1); });
}

// Whether both ends of a line agree in one coordinate once they are clamped. Reports it if not.
bool endsAgree(int32_t from, int32_t to, int32_t size, const char* function) {
    // With a size of 100, -4 and 0 agree on row 0, but -1 and -1 are compared as 0 and -1 and get
    // reported.
    const bool agree = std::max(from, 0) == std::min(to, size);
    if (!agree) std::printf("%s(): Error\n", function);
    return agree;
}

template <class Blend>
void blendBlock(IplImage* image, const Block& block, CvScalar colour, Blend blend) {
    // Not cut to bytes as in toPixel(): a colour of 300 blends as 300, and only the result is
    // reduced.
    const int64_t tint[channels] = {truncateToInt(colour.val[0]), truncateToInt(colour.val[1]),
                                    truncateToInt(colour.val[2])};
    forEachPixel(image, block, image->width - 1, image->height - 1, [&](uint8_t* pixel) {
        for (int32_t c = 0; c < channels; ++c) pixel[c] = static_cast<uint8_t>(blend(pixel[c], tint[c]));
    });
}

void screenBlock(IplImage* image, const Block& block, CvScalar colour) {
    // The quotient is cut before the subtraction, so 128 on 128 gives 255 - 63 = 192;
    // blendScreenPixel() cuts last and gives 191.
    blendBlock(image, block, colour, [](int64_t p, int64_t c) { return 255 - (255 - p) * (255 - c) / 255; });
}

// Walks a quarter of the boundary from the top by the midpoint rule. Each time the ellipse is about to
// widen, it hands band(halfWidth, outer, inner) the rows from `outer` to `inner` away from the centre.
template <class Band>
void traceEllipse(int64_t a, int64_t b, Band band) {
    if (b == 0) return band(a, 0, 0);

    const int64_t a2 = a * a, b2 = b * b;
    // Limits for testing the midpoints of the possible next steps in whole numbers. For odd axes a
    // % 2 and b % 2 round the quarter up, so 25 / 4 counts as 7.
    const int64_t crit1 = -(a2 / 4 + a % 2 + b2), crit2 = -(b2 / 4 + b % 2 + a2), crit3 = -(b2 / 4 + b % 2);
    // Throughout, t equals b2 * x * (x + 1) + a2 * y * (y - 1) - a2 * b2. The steps update it by
    // differences, because a2 * b2 itself would not fit 64 bits for the largest axes.
    int64_t x = 0, y = b, t = -a2 * b;
    int64_t outer = b;  // the outermost row that is still to be filled
    const auto fillDownTo = [&](int64_t inner) {
        // Skips rows already handed out, since a second blend would change them again. Semi-axes 5
        // and 3 yield band(2, 3, 3), band(4, 2, 2) and band(5, 1, 0).
        if (inner <= outer) band(x, outer, inner);
        outer = inner - 1;
    };
    const auto stepRight = [&] { t += 2 * b2 * ++x; };
    const auto stepDown = [&] { t -= 2 * a2 * --y; };

    while (y >= 0 && x <= a) {
        if (t + b2 * x <= crit1 || t + a2 * y <= crit3) {
            fillDownTo(y + 1);
            stepRight();
        } else if (t - a2 * y > crit2) {
            stepDown();
        } else {
            fillDownTo(y);
            stepRight();
            stepDown();
        }
    }
    // Hands out the rows still waiting, down to the centre, at the final half-width.
    fillDownTo(0);
}

void fillEllipse(IplImage* image, int32_t xc, int32_t yc, int32_t a, int32_t b, CvScalar colour,
                 bool withLowerHalf) {
    constexpr int32_t maxSemiAxis = 1'000'000;  // three times its cube fits 64 bits
    if (std::min(a, b) < 0 || std::max(a, b) > maxSemiAxis) return;
    traceEllipse(a, b, [&](int64_t halfWidth, int64_t outer, int64_t inner) {
        const int64_t left = xc - halfWidth, right = xc + halfWidth + 1;
        screenBlock(image, {left, yc - outer, right, yc - inner + 1}, colour);
        if (withLowerHalf) {
            // Starts at 1 or lower down because the upper block already holds the centre row.
            screenBlock(image, {left, yc + std::max<int64_t>(inner, 1), right, yc + outer + 1}, colour);
        }
    });
}

}  // namespace

void blendMultiplyPixel(uint8_t* destination, const uint8_t* a, const uint8_t* b, float fa, float fb) {
    for (int32_t c = 0; c < channels; ++c) {
        // Reads both inputs of a channel before writing it, so destination may be the same pixel
        // as a, as in multiplyLine().
        destination[c] = lowByte((a[c] * double{fa}) * (b[c] * double{fb}) / 255);
    }
}

void blendScreenPixel(uint8_t* destination, const uint8_t* a, const uint8_t* b, float fa, float fb) {
    for (int32_t c = 0; c < channels; ++c) {
        destination[c] = lowByte(255 - (255 - a[c] * double{fa}) * (255 - b[c] * double{fb}) / 255);
    }
}

void drawBlendMultiplyHLine(IplImage* image, CvPoint from, CvPoint to, CvScalar colour) {
    if (!endsAgree(from.y, to.y, image->height, "drawBlendMultiplyHLine")) return;
    const int64_t y = std::max(from.y, 0);
    multiplyLine(image, {from.x, y, to.x, y + 1}, colour);
}

void drawBlendMultiplyVLine(IplImage* image, CvPoint from, CvPoint to, CvScalar colour) {
    if (!endsAgree(from.x, to.x, image->width, "drawBlendMultiplyVLine")) return;
    const int64_t x = std::max(from.x, 0);
    multiplyLine(image, {x, from.y, x + 1, to.y}, colour);
}

void drawBlendMultiplyRect(IplImage* image, CvPoint from, CvPoint to, CvScalar colour) {
    blendBlock(image, {from.x, from.y, to.x, to.y}, colour, [](int64_t p, int64_t c) { return p * c / 255; });
}

void drawBlendScreenRect(IplImage* image, CvPoint from, CvPoint to, CvScalar colour) {
    screenBlock(image, {from.x, from.y, to.x, to.y}, colour);
}

void drawBlendScreenSpan(IplImage* image, int32_t x, int32_t y, int32_t width, int32_t height,
                         CvScalar colour) {
    // Widened before adding, so x = 5 with a width of INT32_MAX does not overflow.
    screenBlock(image, {x, y, int64_t{x} + width, int64_t{y} + height}, colour);
}

void fillBlendScreenEllipse(IplImage* image, int32_t xc, int32_t yc, int32_t a, int32_t b, CvScalar colour) {
    fillEllipse(image, xc, yc, a, b, colour, true);
}

void fillBlendScreenEllipseTwin(IplImage* image, int32_t xc, int32_t yc, int32_t a, int32_t b,
                                CvScalar colour) {
    fillEllipse(image, xc, yc, a, b, colour, false);
}

void setPixelColor(IplImage* image, CvPoint point, CvScalar colour) {
    // Settled before an address is formed. Unlike a block, a single pixel may lie in the last row
    // or column.
    const bool inside = point.x >= 0 && point.x < image->width && point.y >= 0 && point.y < image->height;
    if (!inside || image->nChannels < channels) return;
    std::copy_n(toPixel(colour).data(), channels, imageRow(image, point.y) + point.x * image->nChannels);
}

}  // namespace tesmark
