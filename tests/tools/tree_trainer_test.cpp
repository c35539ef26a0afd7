/*
 * Trains regression trees on synthetic pictures of discs and checks what they predict, how they
 * count and how they are dumped. Samples draws the pictures and fills the parallel arrays that
 * buildTree() reads; grow() trains a tree and errorOf() walks it for each image. Further tests
 * cover the loss functions, the random numbers used by the self-test and the text dump.
 */
#include "tools/tree_trainer.h"

#include <gmock/gmock.h>

#include <opencv2/imgproc.hpp>
#include <random>

#include "common/text.h"
#include "estimator/tree_walk.h"
#include "support/scratch.h"
#include "tools/random.h"
#include "tools/tree_dump.h"

namespace tesmark {
namespace {

// Each image shows a disc at its displacement from the point.
struct Samples {
    Samples(int32_t count, uint64_t seed) : points(count, {128, 128}), transforms(count, identityTransform) {
        cv::RNG random(seed);
        for (int32_t i = 0; i < count; ++i) {
            // uniform() leaves out its upper bound, so offsets run from -10 to 10 in x and y.
            const cv::Point offset(random.uniform(-10, 11), random.uniform(-10, 11));
            cv::Mat1b& picture = pictures.emplace_back(contextSide, contextSide, 50);
            cv::circle(picture, cv::Point(128, 128) + offset, 15, 200, cv::FILLED);
            // Points at pixels on the heap, so when the pictures vector grows, its headers move
            // but these addresses stay valid.
            images.push_back(picture.data);
            displacements.push_back({static_cast<float>(offset.x), static_cast<float>(offset.y)});
        }
    }

    int32_t count() const { return static_cast<int32_t>(images.size()); }

    _sTree grow() const {
        _sTree tree;
        // A fixed seed makes equal samples grow the same tree.
        randomSeed(1);
        buildTree(tree, images.data(), displacements.data(), points.data(), transforms.data(), count(), 25);
        return tree;
    }

    float errorOf(const _sTree& tree) const {
        std::vector<FloatPoint> predictions;
        for (const uint8_t* image : images) {
            predictions.push_back(pointAt(walkTree(image, points[0], identityTransform, tree).dp, 0));
        }
        return sumSquaredDistance(predictions.data(), displacements.data(), count());
    }

    std::vector<cv::Mat1b> pictures;
    std::vector<const uint8_t*> images;
    std::vector<FloatPoint> displacements, points;
    std::vector<Affine> transforms;
};

TEST(Trainer, PredictsUnseenSamplesFarBetterThanTheirMean) {
    const Samples seen(400, 1), unseen(200, 2);
    const _sTree tree = seen.grow();
    _sTree rootAlone = tree;
    // Makes the root a leaf, so the walk stops there and predicts one displacement for every
    // image.
    rootAlone.nodes[0].terminate = 0;

    RecordProperty("errorRatio", std::to_string(unseen.errorOf(tree) / unseen.errorOf(rootAlone)));
    EXPECT_LT(unseen.errorOf(tree), unseen.errorOf(rootAlone) / 8);
    // The losses of the leaves add up to the squared error over the training samples, apart from
    // float rounding.
    EXPECT_NEAR(sumLeafLoss(tree), seen.errorOf(tree), 0.1);
}

TEST(Trainer, KeepsItsBooksAndItsLimits) {
    for (const int32_t count : {9, 40, 400}) {
        SCOPED_TRACE(count);
        const _sTree tree = Samples(count, 1).grow();
        EXPECT_EQ(tree.nodes[0].count, count);
        EXPECT_EQ(tree.nodes[0].prev, -1);
        // A node keeps at least 5 samples, so 9 cannot be split in two.
        EXPECT_EQ(tree.noOfNodes == 1, count < 10);

        int32_t leaves = 0, depth = 0;
        for (int32_t i = 0; i < tree.noOfNodes; ++i) {
            const _sTreeNode& node = tree.nodes[i];
            EXPECT_EQ(node.id, i);
            EXPECT_GE(node.count, 5);
            if (node.isLeaf()) {
                EXPECT_EQ(node.terminate, leaves++);
                continue;
            }
            const _sTreeNode &left = tree.nodes[node.nexts[0]], &right = tree.nodes[node.nexts[1]];
            EXPECT_THAT(
                (std::array{left.prev, right.prev, left.count, right.count, node.countAll, left.depth}),
                testing::ElementsAre(i, i, node.countL, node.countR, node.count, node.depth + 1));
            EXPECT_THAT(node.locs, testing::Each(testing::AllOf(testing::Ge(-25), testing::Le(25))));
            depth = std::max(depth, left.depth);
        }
        EXPECT_EQ(tree.noOfLeafs, leaves);
        // Each split turns one leaf into two, so 3 leaves make 5 nodes.
        EXPECT_EQ(tree.noOfNodes, 2 * leaves - 1);
        EXPECT_EQ(tree.depth, depth);
        EXPECT_LE(depth, 6);
    }
}

TEST(Trainer, GivesUpOnANodeThatNoTestCanSplitAndGoesOn) {
    // Twenty samples look alike but disagree wildly, so their leaf has the largest loss by far.
    Samples samples(100, 1);
    // Flat pictures answer each pixel test alike, so the twenty stay together. Displacements of
    // 500 and 1500 around their mean of 1000 make a loss of 20 * 500 * 500 = 5,000,000, while the
    // discs lie within 10 pixels of the point on each axis.
    for (int i = 0; i < 20; ++i) {
        // Fills the existing pixels, so the pointer in images stays valid.
        samples.pictures[i] = 50;
        samples.displacements[i] = {i % 2 ? 1500.f : 500.f, 0};
    }
    testing::internal::CaptureStdout();
    const _sTree tree = samples.grow();
    EXPECT_THAT(testing::internal::GetCapturedStdout(),
                testing::StartsWith("this node cannot be splitted!\n"));
    EXPECT_GE(walkTree(samples.images[0], samples.points[0], identityTransform, tree).count, 20);
    EXPECT_GT(tree.noOfLeafs, 6);
}

// Samples 2 and 0 have the mean (2, 5). Sample 1 is not listed, so its 99s must not count.
TEST(Trainer, BothFormsOfTheLossAgreeWithAWorkedExample) {
    const FloatPoint displacements[] = {{1, 2}, {99, 99}, {3, 8}};
    const int32_t samples[] = {2, 0};
    for (const auto compute : {computeMeanAndLossFromSums, computeMeanAndLoss}) {
        float mean[2];
        EXPECT_EQ(compute(mean, samples, 2, displacements), 1 + 9 + 1 + 9);
        EXPECT_THAT(mean, testing::ElementsAre(2, 5));
    }
}

TEST(Trainer, TheSelfTestIsReproducibleAndStartsANewLog) {
    const support::ScratchFolder folder;
    support::writeFile(folder / "log", "old");
    setDefaultLogFile((folder / "log").c_str());
    testBuildTree();
    setDefaultLogFile("");
    EXPECT_FALSE(std::filesystem::exists(folder / "log"));

    // This draw between the runs would shift the second one unless testBuildTree() seeded the
    // generator itself.
    const uint32_t next = nextTestRandom();
    testBuildTree();
    EXPECT_EQ(nextTestRandom(), next);

    // It drew the pixels, the displacements, and then whole rounds of 500 trials of five numbers each.
    std::mt19937 engine(12345);
    engine.discard(50 * 65536 + 100);
    int rounds = 0;
    // Draws from a copy to peek without advancing the engine. A split costs one round, so there is
    // one round fewer than leaves; the limit of 31 ends the search if nothing fits.
    for (; rounds < 31 && std::mt19937(engine)() != next; ++rounds) engine.discard(2500);
    EXPECT_THAT(rounds, testing::AllOf(testing::Ge(5), testing::Le(9)));  // 50 samples make six to ten leaves
}

TEST(TreeDump, WritesTheCountersAndTheNodesInUse) {
    _sTree tree;
    // The counts, the depth and d all differ, so swapped columns would show. Values follow the
    // order of the fields, not of the printed columns: 31 is countAll and 77 is d. A field
    // inserted in _sTreeNode would shift them.
    tree.nodes[0] = {0, -1, {1, 2}, -1, {}, 0, {}, 12.5f, 30, 10, 20, 31, 1, 77};
    tree.noOfNodes = 1;
    tree.noOfLeafs = 2;
    tree.depth = 3;
    const support::ScratchFolder folder;
    // A path that cannot be opened has to be passed over without a crash.
    dumpTree((folder / "missing/tree.txt").c_str(), tree);
    dumpTree((folder / "tree.txt").c_str(), tree);
    EXPECT_EQ(support::readFile(folder / "tree.txt"),
              "#noOfNodes = 1\n#noOfLeafs = 2\n#depth     = 3\n\n"
              "#       id\t     prev\t nexts[0]\t nexts[1]\t        d\tterminate\t"
              "     loss\t    count\t countAll\t   countL\t   countR\t    depth\t\n"
              "        0\t       -1\t        1\t        2\t       77\t       -1\t"
              "  12.500\t       30\t       31\t       10\t       20\t        1\t\n");
}

}  // namespace
}  // namespace tesmark
