// Gradient boosting of shapes: each tree is grown on what its own landmark still lacks, and each of its
// leaves then moves the whole shape part of the way that the leaf's samples lack on average.
#include <vector>

#include "estimator/regression.h"
#include "estimator/tree_walk.h"
#include "support/drawn_face.h"
#include "support/small_models.h"
#include "support/stand_in_training.h"
#include "tools/random.h"
#include "tools/tree_trainer.h"

namespace tesmark::support {
namespace {

constexpr int32_t sampleCount = 600;
constexpr int32_t offsetRanges[] = {30, 22, 15, 10, 7, 5};  // one for each stage, from coarse to fine
// Each tree makes up only a fifth of the mean lack in a leaf, so that no single tree fits its
// samples too closely.
constexpr float learningRate = 0.2f;

using Increment = cv::Vec<float, shapeCoordCount>;

// measureLack sets fit and lacking from the current shape. Both are out of date once that shape
// moves.
struct Sample {
    cv::Mat1b context;
    _sShape truth, current;
    Affine fit;
    Increment lacking;  // from the current shape to the truth, in the mean-shape frame
};

std::vector<Sample> drawSamples(cv::RNG& random, const _sEstimatorModel& model) {
    // Between the context's face square and its mirror image, with a spread that covers both.
    const cv::Rect square(72, 50, 110, 110);
    const cv::Point2f origin(model.meanShapeOffset.x, model.meanShapeOffset.y);

    std::vector<Sample> samples(sampleCount);
    for (Sample& sample : samples) {
        const FaceLayout face = variedFace(random);
        const Pose pose = randomPose(random, square, 1.3f);
        // The integer draw gives -1, 0 or 1, so a start is turned by -15, 0 or 15.
        const Pose start = {origin, 1, 15.0f * static_cast<float>(random.uniform(-1, 2))};
        sample.context = drawFace(random, {contextSide, contextSide}, face, pose);
        sample.truth = toShape(pose.map(face));
        sample.current = toShape(start.map(averageFace()));
    }
    return samples;
}

void measureLack(Sample& sample, const _sShape& meanShape) {
    fitAffine(sample.fit, sample.current.coords, meanShape.coords, landmarkCount, shapeCoordCount);
    // The fit leads from the mean shape to the context, so its inverse leads back. The linear part
    // is enough, because a difference of two points has no shift.
    const cv::Matx22f toMeanFrame = cv::Matx22f(sample.fit.a, sample.fit.b, sample.fit.c, sample.fit.d).inv();
    const Increment inContext = Increment(sample.truth.coords) - Increment(sample.current.coords);
    for (int32_t l = 0; l < landmarkCount; ++l) {
        const cv::Vec2f lack = toMeanFrame * cv::Vec2f(inContext.val + 2 * l);
        setPointAt(sample.lacking.val, l, {lack[0], lack[1]});
    }
}

// Entries with the same index in the four arrays belong to one sample. The image pointers borrow
// the samples' pixels, so the samples must stay in place until buildTree returns.
void growTree(_sTree& tree, const std::vector<Sample>& samples, int32_t landmark, int32_t range) {
    std::vector<const uint8_t*> images;
    std::vector<FloatPoint> displacements, points;
    std::vector<Affine> transforms;
    for (const Sample& sample : samples) {
        images.push_back(sample.context.data);
        displacements.push_back(pointAt(sample.lacking.val, landmark));
        points.push_back(sample.current.landmark(landmark));
        transforms.push_back(sample.fit);
    }
    buildTree(tree, images.data(), displacements.data(), points.data(), transforms.data(), sampleCount,
              range);
}

void fillLeafRows(_sTree& tree, _sShape* leafTable, std::vector<Sample>& samples, int32_t landmark) {
    const auto leafOf = [&](const Sample& sample) -> const _sTreeNode& {
        return walkTree(sample.context.data, sample.current.landmark(landmark), sample.fit, tree);
    };
    // One sum for each leaf, indexed by the leaf's number in terminate.
    Increment rows[maxTreeLeaves] = {};
    for (const Sample& sample : samples) {
        const _sTreeNode& leaf = leafOf(sample);
        // Dividing by the leaf's sample count makes the sum a mean. If all samples in a leaf lack
        // 10 in a coordinate, its row gets 2 and they lack 8 afterwards.
        rows[leaf.terminate] += sample.lacking * (learningRate / static_cast<float>(leaf.count));
    }
    // This needs finished rows, hence a second pass. The next landmark's tree is then grown on
    // what this one left over.
    for (Sample& sample : samples) sample.lacking -= rows[leafOf(sample).terminate];

    for (_sTreeNode& node : tree.nodes) {
        if (!node.isLeaf()) continue;
        // Each landmark has its own block of maxTreeLeaves rows in the stage's table. This relies
        // on there being one tree for each landmark.
        node.d = landmark * maxTreeLeaves + node.terminate;
        std::copy_n(rows[node.terminate].val, shapeCoordCount, leafTable[node.d].coords);
    }
}

}  // namespace

std::unique_ptr<_sEstimatorModel> trainEstimator(cv::RNG& random) {
    auto model = estimatorWithoutStages();
    model->treesPerLandmark = 1;
    std::vector<Sample> samples = drawSamples(random, *model);

    // Seeds the generator of tools/random.h from the caller's, so that the caller's seed settles
    // its draws too.
    randomSeed(random.next());
    for (const int32_t range : offsetRanges) {
        const int32_t stage = model->numStages++;
        // The shapes moved in the stage before, so the fit and the lack have to be taken anew.
        for (Sample& sample : samples) measureLack(sample, model->meanShape);
        for (int32_t l = 0; l < landmarkCount; ++l) {
            growTree(model->trees[stage][l], samples, l, range);
            fillLeafRows(model->trees[stage][l], model->leafTable[stage], samples, l);
        }
        // The shapes move only after all trees of the stage are grown, since every tree has to be
        // trained on the shapes that it will meet when the stage is run.
        for (Sample& sample : samples) {
            regressStage(sample.current, sample.fit, sample.context.data, *model, stage);
        }
    }
    return model;
}

}  // namespace tesmark::support
