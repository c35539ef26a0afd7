// Boosting with binned responses: windows on the point against windows beside it. Each chain table repeats
// the bin values so far, so a stage judges by all the features up to it.
#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "refine/cascade.h"
#include "support/drawn_face.h"
#include "support/small_models.h"
#include "support/stand_in_training.h"

namespace tesmark::support {
namespace {

// Each face gives six windows on the point, 360 in all, and up to 18 beside it.
constexpr int faceCount = 60;
// Later stages have more features, since they must part the windows that the earlier ones found
// hard.
constexpr int featuresPerStage[] = {2, 4, 6, 8};
constexpr int featuresTried = 60;
// Rounding can reach both ends of the range, so 8 steps make 9 bins.
constexpr int32_t binCount = 8;

// The score sums the bin values of all features chosen so far. It is not reset between stages,
// which matches the chain tables.
struct Window {
    cv::Mat1i integral;  // with a leading row and column of zeros
    double deviation;
    int label;  // +1 on the point, -1 beside it
    double score = 0;
};

// The surroundings of the point, which is their middle pixel, as the search would present them.
cv::Mat1b drawSurroundings(cv::RNG& random, int32_t point, const _sPointParam& param) {
    const FaceLayout face = variedFace(random);
    const float eyeDistance = face[8].x - face[5].x;
    // The eyes are searched before the face has been turned upright or measured.
    const float scale =
        isEye(point) ? 64 / faceSquareSide : static_cast<float>(param.eyeDistance) / eyeDistance;
    // The eyes have to be found on a tilted face, so their examples are turned much further.
    const float tilt = isEye(point) ? 20 : 3;

    Pose pose = {{}, scale * random.uniform(0.9f, 1.1f), random.uniform(-tilt, tilt)};
    // The image is 4w + 1 by 4h + 1 pixels. A window shifted by up to half its size therefore
    // stays inside, and the middle pixel stays in the middle when the image is flipped.
    const cv::Point middle(2 * param.windowWidth, 2 * param.windowHeight);
    // The centre is still zero here, so the mapped point is its distance from the centre.
    // Subtracting it puts the point on the middle pixel.
    pose.centre = cv::Point2f(middle) - pose.map(pointOf(face, point));
    cv::Mat1b image = drawFace(random, {2 * middle.x + 1, 2 * middle.y + 1}, face, pose);
    if (param.mirror) cv::flip(image, image, 1);
    return image;
}

std::vector<Window> drawWindows(cv::RNG& random, int32_t point, const _sPointParam& param) {
    const cv::Size size(param.windowWidth, param.windowHeight);
    const cv::Point place = placeInWindow(param);
    const auto offsetUpTo = [&](cv::Size most) {
        // The upper bound of uniform is exclusive, hence the + 1 that makes the range symmetric.
        return cv::Point{random.uniform(-most.width, most.width + 1),
                         random.uniform(-most.height, most.height + 1)};
    };

    std::vector<Window> windows;
    for (int f = 0; f < faceCount; ++f) {
        const cv::Mat1b image = drawSurroundings(random, point, param);
        for (int i = 0; i < 24; ++i) {
            const bool onPoint = i < 6;
            const cv::Point offset = offsetUpTo(onPoint ? cv::Size(1, 1) : size / 2);
            // Windows less than four pixels off are neither clearly on the point nor beside it, so
            // they are left out instead of being labelled wrongly.
            if (!onPoint && cv::norm(offset) < 4) continue;

            const cv::Mat1b pixels = image(cv::Rect(cv::Point(image.size() / 2) + offset - place, size));
            cv::Scalar mean, deviation;
            cv::meanStdDev(pixels, mean, deviation);
            windows.push_back({{}, deviation[0], onPoint ? 1 : -1});
            cv::integral(pixels, windows.back().integral, CV_32S);
        }
    }
    return windows;
}

// Two equal rectangles, side by side or one above the other.
FeatureData randomFeature(cv::RNG& random, const _sPointParam& param) {
    // Exactly one of the two is 1 and gives the direction in which the second rectangle follows
    // the first.
    const int down = random.uniform(0, 2), across = 1 - down;
    FeatureData f{twoRectangles};
    // Both rectangles must fit. In a window 24 wide, two side by side are 2 to 12 wide each, and
    // with a width of 10 x1 lies between 0 and 4.
    f.width = random.uniform(2, param.windowWidth / (1 + across) + 1);
    f.height = random.uniform(2, param.windowHeight / (1 + down) + 1);
    f.x1 = random.uniform(0, param.windowWidth - (1 + across) * f.width + 1);
    f.y1 = random.uniform(0, param.windowHeight - (1 + down) * f.height + 1);
    f.x2 = f.x1 + across * f.width;
    f.y2 = f.y1 + down * f.height;
    // The response is a difference of pixel sums in units of the window's deviation, so its range
    // has to grow with the area: 4 by 3 pixels give -30 to 30.
    f.upper = 2.5 * f.width * f.height;
    f.lower = -f.upper;
    return f;
}

int binOf(const FeatureData& f, const Window& window) {
    const cv::Mat1i& s = window.integral;
    const auto box = [&](int x, int y) {
        // The leading zeros of the integral let a rectangle touch the window's top or left edge
        // without a special case.
        return s(y + f.height, x + f.width) - s(y, x + f.width) - s(y + f.height, x) + s(y, x);
    };
    const double response = (box(f.x2, f.y2) - box(f.x1, f.y1)) / window.deviation;
    // With a range of -30 to 30 a response of 0 falls into bin 4. One of 40 would give 9 and is
    // held at 8.
    return std::clamp(cvRound((response - f.lower) / (f.upper - f.lower) * binCount), 0, binCount);
}

// Fills in the bin values and gives the weight that the feature leaves misjudged.
double fitBins(FeatureData& feature, const std::vector<Window>& windows, const std::vector<double>& weights) {
    // Keeps the logarithm finite for a bin that only one kind of window reaches, and gives 0 for a
    // bin that none reaches. Its size suits weights that sum to 1.
    constexpr double smoothing = 0.002;
    double on[binCount + 1] = {}, beside[binCount + 1] = {};
    for (std::size_t i = 0; i < windows.size(); ++i) {
        double* const histogram = windows[i].label > 0 ? on : beside;
        histogram[binOf(feature, windows[i])] += weights[i];
    }

    double overlap = 0;
    feature.bins.clear();
    for (int b = 0; b <= binCount; ++b) {
        // Half the logarithm of the odds: smoothed weights of 0.1 on the point and 0.02 beside it
        // give about 0.8.
        feature.bins.push_back(
            static_cast<float>(std::log((on[b] + smoothing) / (beside[b] + smoothing)) / 2));
        // The sum is 0 when no bin holds both kinds, and at most 0.5, when both have equal weight
        // and the same distribution.
        overlap += std::sqrt(on[b] * beside[b]);
    }
    return overlap;
}

FeatureData boost(cv::RNG& random, const _sPointParam& param, std::vector<Window>& windows) {
    std::vector<double> weights;
    // Misjudged windows gain weight: one on the point weighs 2.72 at a score of -1 but 0.37 at a
    // score of 1.
    for (const Window& window : windows) weights.push_back(std::exp(-window.label * window.score));
    cv::normalize(weights, weights, 1, 0, cv::NORM_L1);

    FeatureData best;
    double leastOverlap = HUGE_VAL;
    for (int i = 0; i < featuresTried; ++i) {
        FeatureData feature = randomFeature(random, param);
        const double overlap = fitBins(feature, windows, weights);
        if (overlap < leastOverlap) {
            leastOverlap = overlap;
            best = feature;
        }
    }
    // The new scores set the weights of the next call, so each feature works on what the ones
    // before it got wrong.
    for (Window& window : windows) window.score += best.bins[binOf(best, window)];
    return best;
}

// Lets through all but one in fifty of the windows on the point.
double thresholdFor(const std::vector<Window>& windows) {
    std::vector<double> scores;
    for (const Window& window : windows) {
        if (window.label > 0) scores.push_back(window.score);
    }
    std::sort(scores.begin(), scores.end());
    // Of 360 sorted scores this takes the one at index 7, so about seven windows are given up. The
    // margin keeps that window itself above the threshold.
    return scores[scores.size() / 50] - 0.01;
}

}  // namespace

CascadeData trainCascade(cv::RNG& random, int32_t point) {
    const _sPointParam param = catalogueOf(point);
    std::vector<Window> windows = drawWindows(random, point, param);

    CascadeData cascade;
    std::vector<float> chain;
    for (const int count : featuresPerStage) {
        StageData stage{0, binCount};
        for (int i = 0; i < count; ++i) {
            const FeatureData& feature = stage.features.emplace_back(boost(random, param, windows));
            // The chain carries on from stage to stage. With 9 bins a feature, the tables after
            // the first three stages hold 18, 54 and 108 values.
            chain.insert(chain.end(), feature.bins.begin(), feature.bins.end());
        }
        stage.threshold = thresholdFor(windows);
        stage.chain = chain;
        cascade.push_back(stage);
    }
    // No stage follows the last one, so it needs no table.
    cascade.back().chain.clear();
    return cascade;
}

}  // namespace tesmark::support
