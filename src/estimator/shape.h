// The face shape, and the image on which it is estimated.
#pragma once

#include <cstdint>

namespace tesmark {

// The context is the face warped to a fixed size and place in a square grey image with packed rows.
constexpr int32_t contextSide = 256;
constexpr int32_t contextPixels = contextSide * contextSide;

constexpr int32_t landmarkCount = 27;
constexpr int32_t shapeCoordCount = 2 * landmarkCount;

struct FloatPoint {
    float x, y;
};

// Entry `index` of a list of (x, y) pairs.
inline FloatPoint pointAt(const float* coords, int32_t index) {
    return {coords[2 * index], coords[2 * index + 1]};
}

inline void setPointAt(float* coords, int32_t index, FloatPoint point) {
    coords[2 * index] = point.x;
    coords[2 * index + 1] = point.y;
}

// One (x, y) for each landmark: its position, or an increment to it.
//
//      0     1          2     3        brows
//         23               25
//      4   5   6  10 11  7  8   9      eye corners and centres; bridge of the nose
//         24               26
//            12 13 14 15 16            nose
//                  19
//          17    20 21    18           mouth
//                  22
struct _sShape {
    float coords[shapeCoordCount];

    FloatPoint landmark(int32_t index) const { return pointAt(coords, index); }
    void setLandmark(int32_t index, FloatPoint point) { setPointAt(coords, index, point); }
};

}  // namespace tesmark
