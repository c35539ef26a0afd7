// Writes model folders, sound or not.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "estimator/model.h"
#include "refine/catalogue.h"

namespace tesmark::support {

// Spelled out here, so that the tests would notice a change in the catalogue.
inline constexpr const char* pointNames[pointCount] = {"leftEye",
                                                       "rightEye",
                                                       "nose",
                                                       "mouthLeftCorner",
                                                       "mouthRightCorner",
                                                       "mouthCenter",
                                                       "leftEyeOutterCorner",
                                                       "leftEyeInnerCorner",
                                                       "rightEyeInnerCorner",
                                                       "rightEyeOutterCorner",
                                                       "leftEyeBrow",
                                                       "rightEyeBrow",
                                                       "chin",
                                                       "mouthUpLip",
                                                       "mouthDownLip"};

// A default feature is an empty rectangle with a single bin of value 0, so it adds nothing to a
// score. One bin fits the default binCount of 0, because a feature holds binCount + 1 bin values.
struct FeatureData {
    uint8_t type = 0;
    int32_t x1 = 0, y1 = 0, width = 0, height = 0;
    // The second rectangle serves two-rectangle features. A thirdsByHeight of 1 stacks the three
    // parts of a three-part feature, as spotCascade does for its upright one.
    int32_t x2 = 0, y2 = 0, thirdsByHeight = 0;
    // The range of responses that the bins are spread over. The two must differ, since the
    // trainer's binOf divides by their difference.
    double lower = 0, upper = 1;
    std::vector<float> bins = {0};
};

// Tests fill this by position, as in StageData{-1}, so the order of the fields matters.
struct StageData {
    double threshold = 0;
    int32_t binCount = 0;
    std::vector<FeatureData> features = {};
    std::vector<float> chain = {};  // the table that follows this stage: binCount + 1 values a feature so far
};

using CascadeData = std::vector<StageData>;

std::string estimatorPath(const std::string& modelFolder);
std::string pointFolder(const std::string& modelFolder, int32_t point);

// This takes the folder of the whole model, while writeCascade takes that of one point, as
// pointFolder gives it.
void writeEstimator(const std::string& modelFolder, const _sEstimatorModel& model);
void writeCascade(const std::string& folder, const CascadeData& cascade);

}  // namespace tesmark::support
