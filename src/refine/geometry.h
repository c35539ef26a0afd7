// Points and rectangles of the refinement.
#pragma once

#include <algorithm>
#include <cstdint>

namespace tesmark {

struct _sPoint {
    double x, y;

    // The mappings between frames leave an absent point as it is.
    bool isAbsent() const { return x == 0; }
};

struct _sIntPoint {
    int32_t x, y;
};

// Both corners are inside it.
struct Rect {
    int32_t x0, y0, x1, y1;

    int32_t width() const { return x1 - x0 + 1; }
    int32_t height() const { return y1 - y0 + 1; }
    bool isEmpty() const { return x1 < x0 || y1 < y0; }
    Rect relativeTo(int32_t x, int32_t y) const { return {x0 - x, y0 - y, x1 - x, y1 - y}; }
};

inline Rect intersection(const Rect& a, const Rect& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

inline Rect wholeImage(int32_t width, int32_t height) {
    return {0, 0, width - 1, height - 1};
}

// Contains every pixel of any image.
constexpr Rect everywhere = {0, 0, INT32_MAX - 1, INT32_MAX - 1};

// The middle of a row of `size` pixels that are numbered from 0.
inline double middleOf(int32_t size) {
    return (size - 1) / 2.0;
}

}  // namespace tesmark
