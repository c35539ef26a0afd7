// Cartoon faces whose landmarks are known exactly.
#pragma once

#include <opencv2/core.hpp>

#include "support/face_layout.h"

namespace tesmark::support {

// Places a layout in an image.
struct Pose {
    cv::Point2f centre;
    float scale;
    float degrees;

    cv::Point2f map(cv::Point2f p) const { return centre + scale * turned(p, degrees); }
    FaceLayout map(FaceLayout face) const;
};

// The average face with its brows, eyes, nose and mouth moved and resized a little.
FaceLayout variedFace(cv::RNG& random);

// A face's pose in a face square: shifted by up to 7% of the side, scaled by up to 10% and tilted by up to
// 20 degrees, or `spread` times that.
Pose randomPose(cv::RNG& random, cv::Rect square, float spread = 1);

// With random shades and noise.
cv::Mat1b drawFace(cv::RNG& random, cv::Size size, const FaceLayout& face, const Pose& pose);

// Where one of the fifteen points lies in a layout.
cv::Point2f pointOf(const FaceLayout& face, int32_t point);

}  // namespace tesmark::support
