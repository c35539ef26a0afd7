// Sends a landmark through a regression tree by comparing pairs of pixels around it.
#pragma once

#include <opencv2/core.hpp>

#include <cstdint>
#include <cstring>

#include "common/numbers.h"
#include "estimator/affine.h"
#include "estimator/model.h"

namespace tesmark {

// To the nearest integer, ties to even.
inline int32_t roundFloat(float value) {
    return cvRound(double{value});
}

// The pixel tests around one point of a context-sized image. Their offsets are turned and scaled by the
// linear part of a transform, so that they follow the face.
//
// This is the estimator's innermost work, so a test's four coordinates, x1, y1, x2 and y2, go side by side
// in the compilers' own vector types.
class PixelTests {
public:
    PixelTests(const uint8_t* image, FloatPoint point, const Affine& transform)
        : image_(image),
          point_{point.x, point.y},
          alongU_{transform.a, transform.c},
          alongV_{transform.b, transform.d} {}

    // 1 when the pixel at the first offset minus the pixel at the second is below the threshold, else 0.
    int32_t test(const int32_t locs[4], int32_t threshold) const {
        Int4 stored;
        std::memcpy(&stored, locs, sizeof stored);
        const Double4 offsets = __builtin_convertvector(stored, Double4);
        const Double2 first = place(offsets[0], offsets[1]), second = place(offsets[2], offsets[3]);
        const Double4 exact = {first[0], first[1], second[0], second[1]};
        const Int4 pixels = nearestInImage(__builtin_convertvector(exact, Float4));

        // Each half is x + 2^32 y. Bringing y down beside x leaves the pixel's index in its low 16 bits.
        const auto halves = reinterpret_cast<Long2>(pixels);
        const auto indexes = reinterpret_cast<Short8>(halves | halves >> 24);
        return image_[indexes[0]] - image_[indexes[4]] < threshold;
    }

    // The child to which an internal node sends the point.
    const _sTreeNode* descend(const _sTree& tree, const _sTreeNode& node) const {
        return &tree.nodes[node.nexts[test(node.locs, truncateToInt(node.threshold))]];
    }

private:
    using Double2 = double __attribute__((vector_size(16)));
    using Double4 = double __attribute__((vector_size(32)));
    using Float4 = float __attribute__((vector_size(16)));
    using Int4 = int32_t __attribute__((vector_size(16)));
    using Long2 = uint64_t __attribute__((vector_size(16)));
    using Short8 = uint16_t __attribute__((vector_size(16)));

    static_assert(contextSide == 256, "a coordinate is one byte");

    Double2 place(double u, double v) const { return u * alongU_ + point_ + v * alongV_; }

    // Rounds as roundFloat does, then clamps to the image. What no int32 can hold, NaN included, gives 0 as
    // it does with roundFloat on x86: whatever a damaged model makes of a coordinate, it lies in the image.
    static Int4 nearestInImage(Float4 coords) {
        // From 2^23 on floats are whole numbers, so the sum is rounded, and its low byte is the coordinate.
        const auto rounded = reinterpret_cast<Int4>(coords + 0x1p23f);
        // A comparison gives all ones where it holds: the first raises that byte to 255, the others clear it
        // where they fail.
        return (rounded | (coords > 255)) & (coords > 0) & (coords < 0x1p31f) & 0xFF;
    }

    const uint8_t* image_;
    Double2 point_, alongU_, alongV_;
};

inline int32_t splitTest(const uint8_t* image, FloatPoint point, const int32_t locs[4], int32_t threshold,
                         const Affine& transform) {
    return PixelTests(image, point, transform).test(locs, threshold);
}

// The leaf that the point reaches from the root.
inline const _sTreeNode& walkTree(const uint8_t* image, FloatPoint point, const Affine& transform,
                                  const _sTree& tree) {
    const PixelTests tests(image, point, transform);
    const _sTreeNode* node = tree.nodes;
    while (!node->isLeaf()) node = tests.descend(tree, *node);
    return *node;
}

}  // namespace tesmark
