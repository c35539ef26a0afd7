#include "estimator/regression.h"

#include <cstddef>

#include "estimator/tree_walk.h"

namespace tesmark {
namespace {

void add(_sShape& sum, const _sShape& increment) {
    for (int32_t j = 0; j < shapeCoordCount; ++j) sum.coords[j] += increment.coords[j];
}

// Asks for every cache line of some bytes without waiting for them.
void prefetch(const void* start, std::size_t size) {
    constexpr std::size_t cacheLine = 64;
    const char* const bytes = static_cast<const char*>(start);
    for (std::size_t offset = 0; offset < size; offset += cacheLine) __builtin_prefetch(bytes + offset);
    __builtin_prefetch(bytes + size - 1);
}

// Finds the leaf of each of a stage's trees. One walk after another would wait for memory at every node;
// taking all the trees down one level at a time gives each node a whole round in which to arrive.
void walkStage(const _sTreeNode** nodes, const uint8_t* context, const _sShape& shape,
               const Affine& transform, const _sTree* trees, int32_t treesPerLandmark) {
    const auto moveTo = [nodes](int32_t slot, const _sTreeNode* node) {
        nodes[slot] = node;
        prefetch(node->nexts, sizeof *node - offsetof(_sTreeNode, nexts));
    };
    for (int32_t slot = 0; slot < landmarkCount * treesPerLandmark; ++slot) moveTo(slot, trees[slot].nodes);

    for (bool moved = true; moved;) {
        moved = false;
        for (int32_t l = 0, slot = 0; l < landmarkCount; ++l) {
            const PixelTests tests(context, shape.landmark(l), transform);
            for (const int32_t end = slot + treesPerLandmark; slot < end; ++slot) {
                if (nodes[slot]->isLeaf()) continue;
                moveTo(slot, tests.descend(trees[slot], *nodes[slot]));
                moved = true;
            }
        }
    }
}

}  // namespace

void regressStage(_sShape& shape, Affine& transform, const uint8_t* context, const _sEstimatorModel& model,
                  int32_t stage) {
    fitAffine(transform, shape.coords, model.meanShape.coords, landmarkCount, shapeCoordCount);
    const _sTreeNode* leaves[maxTreesPerStage];
    walkStage(leaves, context, shape, transform, model.trees[stage], model.treesPerLandmark);

    // Every sum is rounded to float, so the order of the rows is part of the result.
    constexpr int32_t rowsAhead = 16;
    const int32_t treeCount = landmarkCount * model.treesPerLandmark;
    const _sShape* const rows = model.leafTable[stage];
    _sShape estimate = model.stageBias[stage];
    for (int32_t slot = 0; slot < treeCount; ++slot) {
        if (slot + rowsAhead < treeCount) prefetch(&rows[leaves[slot + rowsAhead]->d], sizeof(_sShape));
        add(estimate, rows[leaves[slot]->d]);
    }
    rotateIncrements(estimate, estimate, transform);
    add(shape, estimate);
}

void regressShape(_sShape& out, const _sShape& start, Affine& transform, const uint8_t* context,
                  const _sEstimatorModel& model, int32_t numStages) {
    out = start;
    for (int32_t stage = 0; stage < numStages; ++stage) regressStage(out, transform, context, model, stage);
}

}  // namespace tesmark
