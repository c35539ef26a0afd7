/*
 * Builds small estimators and cascades in memory, together with noise images to run them on. The
 * estimators all start from estimatorWithoutStages, which sets the mean shape and the box, and
 * then add trees and leaf rows. The cascades take the size of the window and the place of the
 * point from the catalogue. writeSmallModel puts an estimator and one accepting cascade for each
 * point into a folder.
 */
#include "support/small_models.h"

#include <algorithm>

#include "common/numbers.h"
#include "refine/cascade.h"

namespace tesmark::support {
namespace {

void growRandomTree(_sTree& tree, cv::RNG& random) {
    for (int32_t i = 0; i < maxTreeNodes; ++i) {
        _sTreeNode& node = tree.nodes[i];
        // A node whose children would lie beyond the array has to be a leaf. Of the others about
        // one in eight becomes one, which gives branches of different depths.
        const bool isLeaf = 2 * i + 2 >= maxTreeNodes || random.uniform(0, 8) == 0;
        node.terminate = isLeaf ? i : _sTreeNode::internal;
        // Both children have higher indices than their parent, so a walk cannot loop.
        node.nexts[0] = 2 * i + 2;
        node.nexts[1] = 2 * i + 1;
        for (int32_t& offset : node.locs) offset = random.uniform(-150, 150);
        node.threshold = random.uniform(-20.f, 20.f);
        node.d = random.uniform(0, leafRowsPerStage);
    }
}

}  // namespace

cv::Mat1b uniformNoise(cv::RNG& random, cv::Size size) {
    cv::Mat1b image(size);
    // The upper bound is exclusive, so 255 is the brightest value.
    random.fill(image, cv::RNG::UNIFORM, 0, 256);
    return image;
}

cv::Mat1b slopedNoise(cv::Size size) {
    cv::RNG random(1);
    cv::Mat1b image(size);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            // The sum stays within 20 to 126 and cannot overflow a byte. With a width of 4 the
            // columns start from 20, 45, 70 and 95 before the noise.
            image(y, x) = static_cast<uint8_t>(20 + 100 * x / size.width + random.uniform(0, 8));
        }
    }
    return image;
}

std::unique_ptr<_sEstimatorModel> estimatorWithoutStages() {
    auto model = std::make_unique<_sEstimatorModel>();
    model->meanShape = toShape(averageFace());
    const float box[] = {-55, -55, 55, -55, 55, 55, -55, 55};
    std::copy(std::begin(box), std::end(box), model->boxPoints);
    model->meanShapeOffset = {127.5f, 105};
    return model;
}

std::unique_ptr<_sEstimatorModel> estimatorAnswering(const FaceLayout& face) {
    auto model = estimatorWithoutStages();
    model->numStages = model->treesPerLandmark = 1;

    // The nose's tree tells the image from its mirror image. All other trees are one leaf with row 0.
    _sTree& tree = model->trees[0][14];
    tree.nodes[0].terminate = _sTreeNode::internal;
    // The two offsets mirror each other, so on a slope the comparison changes its sign when the
    // image is flipped.
    tree.nodes[0].locs[0] = 40;
    tree.nodes[0].locs[2] = -40;
    for (const int32_t side : {0, 1}) {
        // Side 0 leads to node 1 with leaf row 1, side 1 to node 2 with row 2. Row 0 stays zero,
        // so that the other trees add nothing.
        tree.nodes[0].nexts[side] = tree.nodes[side + 1].d = side + 1;
        const _sShape answer = toShape(side == 0 ? face : mirrored(face));
        for (int32_t c = 0; c < shapeCoordCount; ++c) {
            // Leaf rows are increments on the current shape, so the mean shape is taken off the
            // answer.
            model->leafTable[0][side + 1].coords[c] = answer.coords[c] - model->meanShape.coords[c];
        }
    }
    return model;
}

std::unique_ptr<_sEstimatorModel> randomEstimator() {
    auto model = estimatorWithoutStages();
    model->numStages = maxEstimatorStages;
    model->treesPerLandmark = maxTreesPerLandmark;

    cv::RNG random(2);
    const auto fill = [&](_sShape& row) {
        for (float& value : row.coords) value = random.uniform(-0.03f, 0.03f);
    };
    for (int32_t stage = 0; stage < maxEstimatorStages; ++stage) {
        fill(model->stageBias[stage]);
        for (_sShape& row : model->leafTable[stage]) fill(row);
        for (_sTree& tree : model->trees[stage]) growRandomTree(tree, random);
    }
    return model;
}

_sPointParam catalogueOf(int32_t point) {
    _sPointParam param{};
    readCatalogue(point, param);
    return param;
}

cv::Point placeInWindow(const _sPointParam& param) {
    // Relative positions run from the centre of the first pixel to that of the last: 0.5 in a
    // window 25 wide gives 12.
    return {roundHalfUp(double{param.relX} * (param.windowWidth - 1)),
            roundHalfUp(double{param.relY} * (param.windowHeight - 1))};
}

CascadeData acceptingCascade(int32_t stages) {
    // A stage without features scores 0, which is above -1. The round brackets matter, as they ask
    // for that many copies of the stage.
    return CascadeData(stages, StageData{-1});
}

CascadeData spotCascade(int32_t point) {
    const _sPointParam param = catalogueOf(point);
    const auto [x, y] = placeInWindow(param);

    // A bright middle third makes the response negative, which falls into the first of the two bins.
    FeatureData spot{threeParts, x - 4, y - 1, 9, 3};
    // With one bin step the range is split at its middle, -20: a response of -50 rounds to bin 0,
    // worth 1, and one of 0 to bin 1, worth -1.
    spot.lower = -60;
    spot.upper = 20;
    spot.bins = {1, -1};
    FeatureData upright = spot;
    upright.x1 = x - 1;
    upright.y1 = y - 4;
    std::swap(upright.width, upright.height);
    upright.thirdsByHeight = 1;
    // Only 1 + 1 reaches the threshold of 2. A bright line satisfies just one of the two
    // directions and scores 0.
    return {{2, 1, {spot, upright}}};
}

void writeSmallModel(const std::string& folder, const _sEstimatorModel& estimator) {
    writeEstimator(folder, estimator);
    for (int32_t point = 0; point < pointCount; ++point) {
        writeCascade(pointFolder(folder, point), acceptingCascade());
    }
}

}  // namespace tesmark::support
