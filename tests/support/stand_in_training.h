// The two halves of the stand-in, each trained on faces that it draws for itself.
#pragma once

#include <memory>
#include <opencv2/core.hpp>

#include "support/model_files.h"

namespace tesmark::support {

std::unique_ptr<_sEstimatorModel> trainEstimator(cv::RNG& random);
CascadeData trainCascade(cv::RNG& random, int32_t point);

}  // namespace tesmark::support
