// Sends a landmark through a regression tree by comparing pairs of pixels around it.
#pragma once

#include <opencv2/core.hpp>
#include <opencv2/core/hal/intrin.hpp>

#include <cstdint>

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
// This is the estimator's innermost work, so x and y go side by side in OpenCV's portable vector types.
class PixelTests {
public:
    PixelTests(const uint8_t* image, FloatPoint point, const Affine& transform)
        : image_(image),
          point_(point.x, point.y),
          alongU_(transform.a, transform.c),
          alongV_(transform.b, transform.d) {}

    // 1 when the pixel at the first offset minus the pixel at the second is below the threshold, else 0.
    int32_t test(const int32_t locs[4], int32_t threshold) const {
        const cv::v_int32x4 offsets = cv::v_load(locs);
        cv::v_int32x4 first, second;  // each as u, u, v, v
        cv::v_zip(offsets, offsets, first, second);

        // Rounds to float, then as roundFloat does. Narrowing to bytes saturates, which is the clamp:
        // whatever a damaged model makes of the coordinates, the pixel lies in the image.
        static_assert(contextSide == 256);
        const cv::v_int32x4 rounded = cv::v_round(cv::v_cvt_f32(place(first), place(second)));
        const cv::v_int16x8 narrowed = cv::v_pack(rounded, rounded);
        // The bytes are x1, y1, x2, y2: each half is a pixel's index.
        const uint32_t indexes = cv::v_reinterpret_as_u32(cv::v_pack_u(narrowed, narrowed)).get0();
        return image_[indexes & 0xFFFF] - image_[indexes >> 16] < threshold;
    }

    // The child to which an internal node sends the point.
    const _sTreeNode* descend(const _sTree& tree, const _sTreeNode& node) const {
        return &tree.nodes[node.nexts[test(node.locs, truncateToInt(node.threshold))]];
    }

private:
    cv::v_float64x2 place(const cv::v_int32x4& offset) const {
        return cv::v_cvt_f64(offset) * alongU_ + point_ + cv::v_cvt_f64_high(offset) * alongV_;
    }

    const uint8_t* image_;
    cv::v_float64x2 point_, alongU_, alongV_;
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
