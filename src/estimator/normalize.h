// From the image to the context, and back.
#pragma once

#include <opencv2/core/core_c.h>

#include <array>
#include <cstdint>

#include "estimator/shape.h"

namespace tesmark {

using Matrix3x3 = std::array<float, 9>;  // row by row

struct FloatRect {
    float x, y, w, h;
};

// Warps the face square of a grey image onto (70, 50)..(180, 160) of the context and gives the
// homography from the image to the context. The square starts at the rectangle's corner; its side is
// the mean of w and h. Pixels from outside the image are 0. Throws what OpenCV throws.
void normalizeFace(uint8_t* context, Matrix3x3& H, const IplImage* image, const FloatRect& faceRect);

// Packs the rows of a grey image of the context's size. Any other image ends the process.
void makeContext(uint8_t* context, const IplImage* image);

void invert3x3(Matrix3x3& out, const Matrix3x3& in);

// Maps a shape from the context back into the image.
void unwarpShape(_sShape& shape, const Matrix3x3& H);

}  // namespace tesmark
