#include "refine/resize.h"

#include <opencv2/core/core_c.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <utility>

#include "common/carving.h"
#include "common/numbers.h"

namespace tesmark {
namespace {

constexpr int32_t weightBits = 10;
constexpr int32_t fullWeight = 1 << weightBits;

// Destination columns or rows: begin <= i < end.
struct Span {
    int32_t begin, end;
};

// Fills the entries of the wanted span and gives those of them that can be computed.
Span buildTable(_sResizeCoef* table, Span wanted, int32_t dstSize, int32_t srcSize, float scale) {
    // Pixel centres map onto pixel centres.
    const auto sourceOf = [scale](int32_t i) -> double { return toFloat((i + 0.5) * scale - 0.5); };

    Span span = wanted;
    // Of those that fall before the source, only the last is written.
    while (span.begin + 1 < dstSize && sourceOf(span.begin + 1) < 0) ++span.begin;
    for (int32_t i = span.begin; i < span.end; ++i) {
        const double position = std::max(sourceOf(i), 0.0);
        if (position >= srcSize - 1) return {span.begin, i};
        const int32_t index = truncateToInt(position);
        table[i] = {index, cvRound((position - index) * fullWeight)};
    }
    return span;
}

void interpolateRow(int32_t* row, const uint8_t* source, const _sResizeCoef* xTable, int32_t xBegin,
                    int32_t xEnd) {
    for (int32_t dx = xBegin; dx < xEnd; ++dx) {
        const uint8_t* const pair = source + xTable[dx].index;
        row[dx] = fullWeight * pair[0] + xTable[dx].weight * (pair[1] - pair[0]);
    }
}

}  // namespace

void resizeRegionBilinear(const uint8_t* src, int32_t srcStep, int32_t srcWidth, int32_t srcHeight,
                          int32_t regionWidth, int32_t regionHeight, uint8_t* dst, int32_t dstWidth,
                          int32_t dstHeight, int32_t scaledWidth, int32_t scaledHeight, const Rect& wanted) {
    const Rect area = intersection(wanted, wholeImage(dstWidth, dstHeight));
    if (area.isEmpty()) return;

    // Every size that the eye search asks for fits on the stack.
    alignas(32) std::byte onStack[8192];
    const std::size_t size = 2 * sizeof(int32_t) * dstWidth + sizeof(_sResizeCoef) * (dstWidth + dstHeight);
    const std::unique_ptr<void, void (*)(void*)> onHeap(size < sizeof onStack ? nullptr : cvAlloc(size),
                                                        cvFree_);
    Cursor cursor = cursorAt(onHeap ? onHeap.get() : onStack);
    auto* const rows = takeArrayOf<int32_t>(2 * dstWidth, cursor);
    auto* const xTable = takeArrayOf<_sResizeCoef>(dstWidth, cursor);
    auto* const yTable = takeArrayOf<_sResizeCoef>(dstHeight, cursor);

    const float scaleX = toFloat(static_cast<double>(regionWidth) / scaledWidth);
    const float scaleY = toFloat(static_cast<double>(regionHeight) / scaledHeight);
    const Span x = buildTable(xTable, {area.x0, area.x1 + 1}, dstWidth, srcWidth, scaleX);
    const Span y = buildTable(yTable, {area.y0, area.y1 + 1}, dstHeight, srcHeight, scaleY);
    resizeBilinear8u(src, srcStep, srcHeight, dst, scaledWidth, dstWidth, x.begin, x.end, y.begin, y.end,
                     xTable, yTable, rows, rows + dstWidth);
}

void resizeBilinear8u(const uint8_t* src, int32_t srcStep, int32_t srcHeight, uint8_t* dst, int32_t dstStep,
                      int32_t /*dstWidth*/, int32_t xBegin, int32_t xEnd, int32_t yBegin, int32_t yEnd,
                      const _sResizeCoef* xTable, const _sResizeCoef* yTable, int32_t* row0, int32_t* row1) {
    constexpr int32_t half = 1 << (2 * weightBits - 1);
    int32_t held0 = -1, held1 = -1;  // the source rows that the two buffers hold
    const auto hold = [&](int32_t* row, int32_t& held, int32_t sy) {
        if (std::exchange(held, sy) != sy) interpolateRow(row, src + sy * srcStep, xTable, xBegin, xEnd);
    };

    for (int32_t dy = yBegin; dy < yEnd; ++dy) {
        const auto [sy0, wy] = yTable[dy];
        if (sy0 == held1) {
            std::swap(row0, row1);
            std::swap(held0, held1);
        }
        hold(row0, held0, sy0);
        hold(row1, held1, std::min(sy0 + 1, srcHeight - 1));

        uint8_t* const out = dst + dy * dstStep;
        for (int32_t dx = xBegin; dx < xEnd; ++dx) {
            const int32_t value = fullWeight * row0[dx] + wy * (row1[dx] - row0[dx]);
            out[dx] = static_cast<uint8_t>((value + half) >> (2 * weightBits));
        }
    }
}

}  // namespace tesmark
