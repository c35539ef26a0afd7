#include "tools/tree_trainer.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <memory>
#include <new>
#include <numeric>
#include <optional>

#include "common/allocation.h"
#include "common/check.h"
#include "common/files.h"
#include "common/text.h"
#include "estimator/tree_walk.h"
#include "tools/random.h"

namespace tesmark {
namespace {

constexpr int32_t trialsPerRound = 500;
constexpr int32_t roundsPerNode = 10;
constexpr int32_t maxThreshold = 16;
constexpr int32_t minSamplesPerLeaf = 5;
constexpr int32_t maxDepth = 6;

template <class T>
using ZeroedArray = std::unique_ptr<T[], void (*)(void*)>;

template <class T>
ZeroedArray<T> allocateArray(int32_t count) {
    void* const memory = allocZeroed(sizeof(T) * std::max(count, 0));
    if (!memory) throw std::bad_alloc();
    return {static_cast<T*>(memory), freeAligned};
}

double squaredLength(double x, double y) {
    return x * x + y * y;
}

void makeLeaf(_sTreeNode& leaf, int32_t parent, int32_t depth, const int32_t* samples, int32_t count,
              const FloatPoint* displacements) {
    leaf.prev = parent;
    leaf.terminate = 0;
    leaf.loss = computeMeanAndLossFromSums(leaf.dp, samples, count, displacements);
    leaf.count = count;
    leaf.depth = depth;
}

void numberLeaves(_sTree& tree) {
    tree.noOfLeafs = 0;
    for (int32_t i = 0; i < tree.noOfNodes; ++i) {
        if (tree.nodes[i].isLeaf()) tree.nodes[i].terminate = tree.noOfLeafs++;
    }
}

struct Test {
    int32_t locs[4];
    int32_t threshold;
};

Test randomTest(int32_t range) {
    Test test{};
    for (int32_t& offset : test.locs) offset = truncateToInt(randomSigned() * range);
    test.threshold = truncateToInt(randomUnit() * maxThreshold);
    return test;
}

// The samples of one build, and where each has got to.
struct Build {
    const uint8_t* const* images;
    const FloatPoint* displacements;
    const FloatPoint* points;
    const Affine* transforms;
    int32_t n;

    ZeroedArray<int32_t> nodeOfSample = allocateArray<int32_t>(n);
    ZeroedArray<int32_t> lists[2] = {allocateArray<int32_t>(n), allocateArray<int32_t>(n)};
    int32_t* splits[2] = {lists[0].get(), lists[1].get()};

    void plantRoot(_sTree& tree) const {
        tree = {};
        for (int32_t i = 0; i < maxTreeNodes; ++i) {
            tree.nodes[i].id = i;
            tree.nodes[i].terminate = _sTreeNode::internal;
        }
        std::iota(splits[0], splits[0] + n, 0);
        makeLeaf(tree.nodes[0], -1, 1, splits[0], n, displacements);
        tree.noOfNodes = 1;
    }

    // None if every trial leaves a side too small.
    std::optional<Test> bestOfOneRound(const _sTreeNode& node, int32_t range) const {
        std::optional<Test> best;
        float leastLoss = FLT_MAX;
        for (int32_t trial = 0; trial < trialsPerRound; ++trial) {
            const Test test = randomTest(range);
            int32_t counts[2];
            partitionSamples(splits, counts, test.locs, test.threshold, images, points, transforms,
                             nodeOfSample.get(), node.id, n);
            if (std::min(counts[0], counts[1]) < minSamplesPerLeaf) continue;

            float mean[2];
            const float loss = computeMeanAndLossFromSums(mean, splits[0], counts[0], displacements) +
                               computeMeanAndLossFromSums(mean, splits[1], counts[1], displacements);
            if (loss < leastLoss) {
                leastLoss = loss;
                best = test;
            }
        }
        return best;
    }

    std::optional<Test> findTest(const _sTreeNode& node, int32_t range) const {
        for (int32_t round = 0; round < roundsPerNode; ++round) {
            if (const std::optional<Test> test = bestOfOneRound(node, range)) return test;
            logPrintf(nullptr, "this node cannot be splitted!\n");
        }
        return std::nullopt;
    }

    void split(_sTree& tree, _sTreeNode& node, const Test& test) const {
        splitNode(tree, test.locs, test.threshold, node, nodeOfSample.get(), images, displacements, points,
                  transforms, splits, n);
        checkOrDie(tree.noOfNodes > maxTreeNodes, "buildTree", "%s", "");
        for (const int32_t side : {0, 1}) {
            const _sTreeNode& child = tree.nodes[node.nexts[side]];
            for (int32_t i = 0; i < child.count; ++i) nodeOfSample[splits[side][i]] = child.id;
        }
    }
};

}  // namespace

void buildTree(_sTree& tree, const uint8_t* const* images, const FloatPoint* displacements,
               const FloatPoint* points, const Affine* transforms, int32_t n, int32_t range) {
    const Build build{images, displacements, points, transforms, std::max(n, 0)};
    build.plantRoot(tree);

    std::bitset<maxTreeNodes> givenUp;
    while (tree.noOfNodes + 2 <= maxTreeNodes) {
        _sTreeNode* const node = pickNodeToSplit(tree, givenUp);
        if (!node) break;
        if (const std::optional<Test> test = build.findTest(*node, range)) {
            build.split(tree, *node, *test);
        } else {
            givenUp.set(node->id);
        }
    }
    numberLeaves(tree);
}

_sTreeNode* pickNodeToSplit(_sTree& tree, const std::bitset<maxTreeNodes>& givenUp) {
    _sTreeNode* picked = nullptr;
    float largestLoss = -2147483648.0f;
    for (int32_t i = 0; i < tree.noOfNodes; ++i) {
        _sTreeNode& node = tree.nodes[i];
        const bool maySplit =
            node.isLeaf() && node.count >= 2 * minSamplesPerLeaf && node.depth < maxDepth && !givenUp[i];
        if (maySplit && node.loss > largestLoss) {
            largestLoss = node.loss;
            picked = &node;
        }
    }
    return picked;
}

void partitionSamples(int32_t* const splits[2], int32_t counts[2], const int32_t locs[4], int32_t threshold,
                      const uint8_t* const* images, const FloatPoint* points, const Affine* transforms,
                      const int32_t* nodeOfSample, int32_t nodeId, int32_t n) {
    counts[0] = counts[1] = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (nodeOfSample[i] != nodeId) continue;
        const int32_t side = splitTest(images[i], points[i], locs, threshold, transforms[i]);
        splits[side][counts[side]++] = i;
    }
}

void splitNode(_sTree& tree, const int32_t locs[4], int32_t threshold, _sTreeNode& node,
               const int32_t* nodeOfSample, const uint8_t* const* images, const FloatPoint* displacements,
               const FloatPoint* points, const Affine* transforms, int32_t* const splits[2], int32_t n) {
    int32_t counts[2];
    partitionSamples(splits, counts, locs, threshold, images, points, transforms, nodeOfSample, node.id, n);

    node.terminate = _sTreeNode::internal;
    std::copy_n(locs, 4, node.locs);
    node.threshold = toFloat(threshold);
    node.countL = counts[0];
    node.countR = counts[1];
    node.countAll = counts[0] + counts[1];
    for (const int32_t side : {0, 1}) {
        node.nexts[side] = tree.noOfNodes++;
        makeLeaf(tree.nodes[node.nexts[side]], node.id, node.depth + 1, splits[side], counts[side],
                 displacements);
    }
    tree.depth = std::max(tree.depth, node.depth + 1);
}

float computeMeanAndLossFromSums(float mean[2], const int32_t* samples, int32_t count,
                                 const FloatPoint* displacements) {
    float sx = 0, sy = 0, sxx = 0, syy = 0;
    for (int32_t i = 0; i < count; ++i) {
        const auto [x, y] = displacements[samples[i]];
        sx += x;
        sy += y;
        sxx = toFloat(sxx + double{x} * x);
        syy = toFloat(syy + double{y} * y);
    }
    mean[0] = toFloat(double{sx} / count);
    mean[1] = toFloat(double{sy} / count);
    return toFloat(((sxx - double{sx} * mean[0]) + syy) - double{sy} * mean[1]);
}

float computeMeanAndLoss(float mean[2], const int32_t* samples, int32_t count,
                         const FloatPoint* displacements) {
    float sx = 0, sy = 0;
    for (int32_t i = 0; i < count; ++i) {
        sx += displacements[samples[i]].x;
        sy += displacements[samples[i]].y;
    }
    const double k = toFloat(1.0 / count);
    mean[0] = toFloat(sx * k);
    mean[1] = toFloat(sy * k);

    float loss = 0;
    for (int32_t i = 0; i < count; ++i) {
        const auto [x, y] = displacements[samples[i]];
        loss = toFloat(loss + squaredLength(double{x} - mean[0], double{y} - mean[1]));
    }
    return loss;
}

float sumSquaredDistance(const FloatPoint* a, const FloatPoint* b, int32_t n) {
    float sum = 0;
    for (int32_t i = 0; i < n; ++i) {
        sum = toFloat(sum + squaredLength(double{b[i].x} - a[i].x, double{b[i].y} - a[i].y));
    }
    return sum;
}

float sumLeafLoss(const _sTree& tree) {
    float sum = 0;
    for (int32_t i = 0; i < std::min(tree.noOfNodes, maxTreeNodes); ++i) {
        if (tree.nodes[i].isLeaf()) sum += tree.nodes[i].loss;
    }
    return sum;
}

void testBuildTree() {
    seedTestRandom(12345);
    if (!isNullOrEmpty(getDefaultLogFile())) std::remove(getDefaultLogFile());

    constexpr int32_t n = 50;
    const auto pixels = allocateArray<uint8_t>(n * contextPixels);
    const auto images = allocateArray<const uint8_t*>(n);
    const auto points = allocateArray<FloatPoint>(n), displacements = allocateArray<FloatPoint>(n);
    const auto transforms = allocateArray<Affine>(n);
    std::generate_n(pixels.get(), n * contextPixels, [] { return static_cast<uint8_t>(nextTestRandom()); });
    for (int32_t i = 0; i < n; ++i) {
        images[i] = &pixels[i * contextPixels];
        points[i] = {128, 128};
        displacements[i].x = toFloat(randomSigned() * 5.0);
        displacements[i].y = toFloat(randomSigned() * 5.0);
        transforms[i] = identityTransform;
    }

    const auto tree = std::make_unique<_sTree>();
    buildTree(*tree, images.get(), displacements.get(), points.get(), transforms.get(), n, roundFloat(28.0f));

    // To be looked at in a debugger.
    const auto leafIds = allocateArray<int32_t>(n);
    const auto predictions = allocateArray<FloatPoint>(n);
    for (int32_t i = 0; i < n; ++i) {
        const _sTreeNode& leaf = walkTree(images[i], points[i], transforms[i], *tree);
        leafIds[i] = leaf.id;
        predictions[i] = {leaf.dp[0], leaf.dp[1]};
    }
}

void seedTestRandom(uint32_t seed) {
    randomSeed(seed);
}

uint32_t nextTestRandom() {
    return randomUInt32();
}

}  // namespace tesmark
