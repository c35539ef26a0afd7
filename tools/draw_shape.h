// Shows an estimated shape on a blue-green-red image. Shapes and boxes are lists of (x, y) pairs. A landmark
// or a box that is not finite is left out.
#pragma once

#include <opencv2/core/core_c.h>

#include <cstdint>

#include "estimator/affine.h"

namespace tesmark {

// The outline through four corners, each mapped by the transform.
void drawModelBox(IplImage* image, const Affine& transform, const float boxPoints[8], CvScalar colour);

// A disc with a black rim for each landmark: eyes and brows red, nose green, mouth blue. A count other than
// 27 ends the process.
void drawShape(IplImage* image, const float* shape, int32_t radius, int32_t count);

// The model's box in white, fitted to the shape, and then the shape. `reference` is a mean shape of nCoords
// floats followed by the four corners of its box, as they lie in the estimator model.
void drawShapeWithBox(IplImage* image, const float* shape, const float* reference, int32_t radius,
                      int32_t count, int32_t nCoords);

}  // namespace tesmark
