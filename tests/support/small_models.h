// Models whose answers can be worked out by hand.
#pragma once

#include <opencv2/core.hpp>

#include <memory>
#include <string>

#include "support/face_layout.h"
#include "support/model_files.h"

namespace tesmark::support {

cv::Mat1b uniformNoise(cv::RNG& random, cv::Size size);

// Noise on a slope that brightens to the right, so that it can be told from its mirror image.
cv::Mat1b slopedNoise(cv::Size size);

// The average face as the mean shape, in the middle of the context, and its square as the box.
std::unique_ptr<_sEstimatorModel> estimatorWithoutStages();

// Answers `face`, about the context's point (127.5, 105), on any sloped noise. A coordinate is exact unless
// it lies within a few degrees of its extreme under the starts' turns, as for a point on the mid line.
std::unique_ptr<_sEstimatorModel> estimatorAnswering(const FaceLayout& face);

// Ten full stages of trees of every depth, with random tests and increments.
std::unique_ptr<_sEstimatorModel> randomEstimator();

_sPointParam catalogueOf(int32_t point);

// The pixel of a detector window at which its point lies.
cv::Point placeInWindow(const _sPointParam& param);

// Every window that has any contrast passes all the stages.
CascadeData acceptingCascade(int32_t stages = 1);

// Passes only windows with a bright spot of about three pixels at the point's place.
CascadeData spotCascade(int32_t point);

// The estimator, and an accepting cascade for every point.
void writeSmallModel(const std::string& folder, const _sEstimatorModel& estimator);

}  // namespace tesmark::support
