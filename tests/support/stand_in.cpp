/*
 * Trains the estimator and then one cascade for each point, all from a single generator with a
 * fixed seed, so changing the order of the calls changes the model.
 */
#include "support/stand_in.h"

#include "support/model_files.h"
#include "support/stand_in_training.h"

namespace tesmark::support {

void writeStandInModel(const std::string& folder) {
    cv::RNG random(1);
    writeEstimator(folder, *trainEstimator(random));
    for (int32_t point = 0; point < pointCount; ++point) {
        writeCascade(pointFolder(folder, point), trainCascade(random, point));
    }
}

}  // namespace tesmark::support
