#include "estimator/model.h"

#include <algorithm>

namespace tesmark {
namespace {

// A node that is met again while it is open closes a cycle. One that is met again once it is sound is
// merely shared by two parents, which does a walk no harm.
enum class Visit : uint8_t { unseen, open, sound };

bool allWalksEnd(const _sTree& tree, int32_t index, Visit (&visits)[maxTreeNodes]) {
    if (index < 0 || index >= maxTreeNodes) return false;
    const _sTreeNode& node = tree.nodes[index];
    if (node.isLeaf()) return node.d >= 0 && node.d < leafRowsPerStage;
    if (visits[index] != Visit::unseen) return visits[index] == Visit::sound;

    visits[index] = Visit::open;
    if (!allWalksEnd(tree, node.nexts[0], visits) || !allWalksEnd(tree, node.nexts[1], visits)) return false;
    visits[index] = Visit::sound;
    return true;
}

bool isSoundTree(const _sTree& tree) {
    Visit visits[maxTreeNodes] = {};
    return allWalksEnd(tree, 0, visits);
}

}  // namespace

bool isSafeToWalk(const _sEstimatorModel& model) {
    if (model.numStages < 0 || model.numStages > maxEstimatorStages) return false;
    if (model.treesPerLandmark < 0 || model.treesPerLandmark > maxTreesPerLandmark) return false;

    for (int32_t stage = 0; stage < model.numStages; ++stage) {
        const _sTree* const trees = model.trees[stage];
        if (!std::all_of(trees, trees + landmarkCount * model.treesPerLandmark, isSoundTree)) return false;
    }
    return true;
}

}  // namespace tesmark
