// Where the parts of an average face lie.
#pragma once

#include <opencv2/core.hpp>

#include <array>

#include "estimator/shape.h"

namespace tesmark::support {

// In context pixels from the middle of the face square, whose side is 110.
using FaceLayout = std::array<cv::Point2f, landmarkCount>;

constexpr float faceSquareSide = 110;

inline FaceLayout averageFace() {
    // clang-format off
    return {{
        {-36, -31}, {-24, -37}, {24, -37}, {36, -31},                                  // brows
        {-30, -21}, {-21, -22}, {-12, -21}, {12, -21}, {21, -22}, {30, -21},           // eyes
        {-4, -19}, {4, -19}, {-11, 5}, {-7, 8}, {0, 2}, {7, 8}, {11, 5},               // nose
        {-17, 23}, {17, 23}, {0, 18}, {0, 22.5f}, {0, 23.5f}, {0, 30},                 // mouth
        {-21, -25.5f}, {-21, -17.5f}, {21, -25.5f}, {21, -17.5f},                      // eyelids
    }};
    // clang-format on
}

inline constexpr int mirrorPartner[landmarkCount] = {3,  2,  1,  0,  9,  8,  7,  6,  5,  4,  11, 10, 16, 15,
                                                     14, 13, 12, 18, 17, 19, 20, 21, 22, 25, 26, 23, 24};

// The same face seen in a mirror, with left and right landmarks exchanged.
inline FaceLayout mirrored(const FaceLayout& face) {
    FaceLayout result;
    for (int l = 0; l < landmarkCount; ++l) result[l] = {-face[mirrorPartner[l]].x, face[mirrorPartner[l]].y};
    return result;
}

// Clockwise on the screen.
inline cv::Point2f turned(cv::Point2f p, double degrees) {
    const double c = std::cos(degrees * CV_PI / 180), s = std::sin(degrees * CV_PI / 180);
    return cv::Point2d(c * p.x - s * p.y, s * p.x + c * p.y);
}

inline FaceLayout tilted(FaceLayout face, double degrees) {
    for (cv::Point2f& p : face) p = turned(p, degrees);
    return face;
}

inline _sShape toShape(const FaceLayout& face) {
    _sShape shape;
    for (int l = 0; l < landmarkCount; ++l) shape.setLandmark(l, {face[l].x, face[l].y});
    return shape;
}

}  // namespace tesmark::support
