// The estimator's entry: from a context to its 27 landmarks.
#pragma once

#include <cstdint>

#include "estimator/model.h"

namespace tesmark {

// Runs the regression from six starts: the mean shape at 0, +15 and -15 degrees, each on the context and
// on its mirror image. Every coordinate of `out`, in context pixels, is the fourth smallest of its six.
void estimateShape(_sShape& out, const uint8_t* context, const _sEstimatorModel& model);

// Mirrors a context left to right into another buffer.
void mirrorContext(uint8_t* out, const uint8_t* in);

void swapValues(float& a, float& b);

}  // namespace tesmark
