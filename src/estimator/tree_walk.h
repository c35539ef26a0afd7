// Sends a landmark through a regression tree by comparing pairs of pixels around it.
#pragma once

#include <opencv2/core/core_c.h>

#include <cstdint>

#include "common/numbers.h"
#include "estimator/affine.h"
#include "estimator/model.h"

namespace tesmark {

// To the nearest integer, ties to even.
inline int32_t roundFloat(float value) {
    return cvRound(double{value});
}

// The pixel at an offset from a point of a context-sized image, or the nearest one inside it. The offset
// is turned and scaled by the linear part of the transform, so that it follows the face.
inline int32_t pixelAtOffset(const uint8_t* image, FloatPoint point, double u, double v,
                             const Affine& transform) {
    constexpr float last = contextSide - 1;
    const int32_t x = roundFloat(clampFromZero(toFloat(u * transform.a + point.x + v * transform.b), last));
    const int32_t y = roundFloat(clampFromZero(toFloat(u * transform.c + point.y + v * transform.d), last));
    return image[y * contextSide + x];
}

// 1 when the pixel at the first offset minus the pixel at the second is below the threshold, else 0.
inline int32_t splitTest(const uint8_t* image, FloatPoint point, const int32_t locs[4], int32_t threshold,
                         const Affine& transform) {
    const int32_t first = pixelAtOffset(image, point, locs[0], locs[1], transform);
    const int32_t second = pixelAtOffset(image, point, locs[2], locs[3], transform);
    return first - second < threshold;
}

// The index of the child to which an internal node sends the point.
inline int32_t chooseChild(const uint8_t* image, FloatPoint point, const Affine& transform,
                           const _sTreeNode& node) {
    return node.nexts[splitTest(image, point, node.locs, truncateToInt(node.threshold), transform)];
}

// The leaf that the point reaches from the root.
inline const _sTreeNode& walkTree(const uint8_t* image, FloatPoint point, const Affine& transform,
                                  const _sTree& tree) {
    const _sTreeNode* node = tree.nodes;
    while (!node->isLeaf()) node = &tree.nodes[chooseChild(image, point, transform, *node)];
    return *node;
}

}  // namespace tesmark
