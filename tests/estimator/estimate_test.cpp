/*
 * Compares the production estimator with a slow reference whose rounding steps are all spelled
 * out, and the two must agree exactly. The reference turns the mean shape into a start, refines it
 * stage by stage with an affine fit and tree lookups, and combines six such runs into one shape.
 * Since float rounding depends on the order of operations, the order of sums and products in the
 * reference is part of what is tested. Smaller tests then cover in-place regression, the affine
 * fit and the pixel comparison on their own.
 */
#include "estimator/estimate.h"

#include <gmock/gmock.h>

#include <algorithm>

#include "estimator/regression.h"
#include "estimator/tree_walk.h"
#include "support/small_models.h"

namespace tesmark {
namespace {

using testing::ElementsAreArray;

// The estimator written out slowly. Every rounding passes through memory that the compiler may not reason
// about, so this stays right whatever the build's floating-point options are.
namespace slow {

// Rounds to float through a volatile object, so no extra precision can be carried into the next
// step.
double stored(double value) {
    const volatile float memory = static_cast<float>(value);
    return memory;
}

// Keeps the product as a separate double; otherwise the compiler could fuse it with a following
// addition and skip one rounding.
double times(double a, double b) {
    const volatile double memory = a * b;
    return memory;
}

using Shape = std::array<double, shapeCoordCount>;

// Finds the 2 x 2 part of the least-squares map from source to target. It centres both point sets
// and solves the normal equations by Cramer's rule; the translation is not needed.
cv::Matx22d linearFit(const Shape& target, const _sShape& source) {
    double mean[4] = {};  // x, y, u, v
    const auto coord = [&](int l, int k) { return k < 2 ? source.coords[2 * l + k] : target[2 * l + k - 2]; };
    for (int k = 0; k < 4; ++k) {
        for (int l = 0; l < landmarkCount; ++l) mean[k] = stored(mean[k] + coord(l, k));
        // Multiplying by the rounded reciprocal may differ in the last bit from dividing by the
        // count, so it must stay a product.
        mean[k] = stored(mean[k] * stored(1.0 / landmarkCount));
    }
    const auto moment = [&](int j, int k) {
        double sum = 0;
        for (int l = 0; l < landmarkCount; ++l) {
            sum = stored(sum + times(stored(coord(l, j) - mean[j]), stored(coord(l, k) - mean[k])));
        }
        return sum;
    };
    // The determinant stays in double and only its reciprocal is rounded to float. Source points
    // on one line would make it zero.
    const double q = stored(1 / (times(moment(0, 0), moment(1, 1)) - times(moment(0, 1), moment(0, 1))));
    const auto entry = [&](int row, int column) {
        const int other = 1 - column;
        return stored((times(moment(other, other), moment(column, 2 + row)) -
                       times(moment(0, 1), moment(other, 2 + row))) *
                      q);
    };
    return {entry(0, 0), entry(0, 1), entry(1, 0), entry(1, 1)};
}

// Walks one tree down to a leaf and returns that leaf's row in the stage's table. Each inner node
// compares two pixels, whose offsets are turned and scaled by fit and then added to the landmark.
int leafRow(const _sTree& tree, const cv::Mat1b& image, const double* point, const cv::Matx22d& fit) {
    const auto pixel = [&](const int32_t* offset) {
        const auto coordinate = [&](int k) {
            return std::clamp(
                cvRound(stored(times(offset[0], fit(k, 0)) + point[k] + times(offset[1], fit(k, 1)))), 0,
                255);
        };
        return image(coordinate(1), coordinate(0));
    };
    const _sTreeNode* node = tree.nodes;
    while (node->terminate == -1) {
        // A difference below the truncated threshold picks nexts[1], otherwise nexts[0].
        node =
            &tree.nodes[node->nexts[pixel(node->locs) - pixel(node->locs + 2) < std::trunc(node->threshold)]];
    }
    return node->d;
}

// Applies the stages one after another. All trees of a stage read the same shape, because their
// sum is added only after the last tree.
Shape regress(Shape shape, const cv::Mat1b& image, const _sEstimatorModel& model) {
    for (int t = 0; t < model.numStages; ++t) {
        const cv::Matx22d fit = linearFit(shape, model.meanShape);
        Shape sum;
        std::copy_n(model.stageBias[t].coords, shapeCoordCount, sum.begin());
        for (int slot = 0; slot < landmarkCount * model.treesPerLandmark; ++slot) {
            // With 12 trees per landmark, slot 25 belongs to landmark 2, whose x is shape[4]. With
            // 0 trees the loop does not run, so nothing is divided by zero.
            const int row =
                leafRow(model.trees[t][slot], image, &shape[slot / model.treesPerLandmark * 2], fit);
            for (int c = 0; c < shapeCoordCount; ++c) {
                sum[c] = stored(sum[c] + model.leafTable[t][row].coords[c]);
            }
        }
        for (int c = 0; c < shapeCoordCount; ++c) {
            // Turns the summed step from the mean shape's frame into the image's. For c = 5 it
            // uses row 1 of fit with sum[4] and sum[5].
            shape[c] = stored(shape[c] +
                              stored(times(fit(c % 2, 0), sum[c & ~1]) + times(fit(c % 2, 1), sum[c | 1])));
        }
    }
    return shape;
}

Shape start(const _sEstimatorModel& model, double degrees) {
    // Keep these digits as they are: a closer value of pi could change the rounded angle and break
    // the exact comparison.
    const double r = stored(degrees / 180 * 3.141592502593994), ca = stored(std::cos(r));
    const double sa = stored(std::sin(r));
    Shape shape;
    for (int l = 0; l < landmarkCount; ++l) {
        const auto [x, y] = model.meanShape.landmark(l);
        shape[2 * l] = stored(times(ca, x) - times(sa, y) + model.meanShapeOffset.x);
        shape[2 * l + 1] = stored(times(sa, x) + times(ca, y) + model.meanShapeOffset.y);
    }
    return shape;
}

// Runs three starting angles on the image and on its mirror image, then takes an upper median for
// each coordinate separately.
Shape estimate(const cv::Mat1b& image, const _sEstimatorModel& model) {
    cv::Mat1b mirror;
    cv::flip(image, mirror, 1);
    std::vector<double> values[shapeCoordCount];
    for (const double degrees : {0, 15, -15}) {
        const Shape direct = regress(start(model, degrees), image, model);
        const Shape reflected = regress(start(model, degrees), mirror, model);
        for (int c = 0; c < shapeCoordCount; ++c) {
            const double partner = reflected[2 * support::mirrorPartner[c / 2] + c % 2];
            // A mirrored x of 55 becomes 255 - 55 = 200, taken from the partner landmark; y needs
            // no change.
            values[c].insert(values[c].end(), {direct[c], c % 2 ? partner : stored(255 - partner)});
        }
    }
    Shape shape;
    for (int c = 0; c < shapeCoordCount; ++c) {
        std::sort(values[c].begin(), values[c].end());
        // Six sorted values have two in the middle, and index 3 is the larger of them.
        shape[c] = values[c][3];
    }
    return shape;
}

}  // namespace slow

cv::Mat1b randomContext() {
    // The fixed seed gives the same pixels in each run.
    cv::RNG random(3);
    return support::uniformNoise(random, {contextSide, contextSide});
}

// This is the test that fails when the build loses its floating-point options.
TEST(Estimator, KeepsEveryRoundingOfTheSlowMethod) {
    const auto model = support::randomEstimator();
    const cv::Mat1b context = randomContext();
    // Besides the full size, this covers fewer trees than the slots allow, stages that add just
    // their bias, and no stages at all.
    for (const auto& [stages, trees] : {std::pair{10, 12}, {3, 5}, {2, 0}, {0, 12}}) {
        SCOPED_TRACE(testing::Message() << stages << " stages, " << trees << " trees a landmark");
        model->numStages = stages;
        model->treesPerLandmark = trees;
        _sShape shape;
        estimateShape(shape, context.data, *model);
        EXPECT_THAT(slow::estimate(context, *model), ElementsAreArray(shape.coords));
    }
}

TEST(Estimator, RegressesOneStartInPlace) {
    const auto model = support::randomEstimator();
    const cv::Mat1b context = randomContext();
    const slow::Shape start = slow::start(*model, 40);
    _sShape shape;
    std::transform(start.begin(), start.end(), shape.coords, toFloat);

    Affine fit;
    // The same shape is input and output, so the function must not read a coordinate after
    // replacing it too early.
    regressShape(shape, shape, fit, context.data, *model, model->numStages);
    EXPECT_THAT(slow::regress(start, context, *model), ElementsAreArray(shape.coords));
    // The start was turned by 40 degrees, so c stays near the sine of 40; the tolerance leaves
    // room for the stages' own changes.
    EXPECT_NEAR(fit.c, std::sin(40 * CV_PI / 180), 0.02);
}

TEST(AffineFit, RecoversAMapFromItsImage) {
    const Affine truth{1.5f, -0.25f, 0.5f, 2, 10, -20};
    const _sShape source = support::toShape(support::averageFace());
    _sShape target;
    for (int32_t l = 0; l < landmarkCount; ++l) target.setLandmark(l, truth.map(source.landmark(l)));

    Affine fit;
    fitAffine(fit, target.coords, source.coords, 0, shapeCoordCount);
    // The target is an exact image of the source, so only rounding separates the fitted map from
    // the true one.
    EXPECT_THAT((std::array{fit.a, fit.b, fit.c, fit.d, fit.tx, fit.ty}),
                testing::Pointwise(testing::FloatNear(1e-4f), {1.5f, -0.25f, 0.5f, 2.f, 10.f, -20.f}));
}

TEST(SplitTest, RoundsToEvenAndClampsEachCoordinate) {
    const struct {
        FloatPoint point;
        int32_t u, v;
        Affine transform;
        cv::Point read;
    } cases[] = {
        {{10.5f, 20.5f}, 0, 0, identityTransform, {10, 20}},
        {{10.5f, 20.5f}, 1, 1, identityTransform, {12, 22}},
        {{10, 20}, -13, 280, identityTransform, {0, 255}},
        {{10, 20}, 5, 0, {0, -1, 1, 0, 99, 99}, {10, 25}},
        {{10, 20}, 2'000'000'000, 70'000, identityTransform, {255, 255}},
        {{-0.7f, 255.5f}, 0, 0, identityTransform, {0, 255}},
        {{10, 20}, INT32_MAX, INT32_MAX - 127, identityTransform, {0, 255}},  // 2^31 and the float below it
        {{10, NAN}, 0, 0, identityTransform, {10, 0}},
        {{10, INFINITY}, 0, 0, identityTransform, {10, 0}},
    };
    for (const auto& c : cases) {
        cv::Mat1b image(contextSide, contextSide, uint8_t{0});
        // One pixel of 7 on black proves where the first probe reads: the difference 7 is not
        // below threshold 7 but is below 8. A miss would give 0 and fail the first check. The
        // second probe has to land on black.
        image(c.read) = 7;
        const int32_t locs[] = {c.u, c.v, 100, -100};
        // The translation of 99, 99 must have no effect. Sums too large for int32_t read
        // coordinate 0, as NaN and infinity do, while 2,000,000,000 still fits and clamps to 255.
        EXPECT_EQ(splitTest(image.data, c.point, locs, 7, c.transform), 0) << c.read;
        EXPECT_EQ(splitTest(image.data, c.point, locs, 8, c.transform), 1) << c.read;
    }
}

}  // namespace
}  // namespace tesmark
