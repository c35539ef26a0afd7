// Moves a shape toward the face, stage by stage.
#pragma once

#include <cstdint>

#include "estimator/affine.h"
#include "estimator/model.h"

namespace tesmark {

// Runs one stage on a shape in context pixels. `transform` receives the stage's fit of the mean shape.
void regressStage(_sShape& shape, Affine& transform, const uint8_t* context, const _sEstimatorModel& model,
                  int32_t stage);

// Runs the first numStages stages from a start shape in context pixels. `out` may be `start`.
// `transform` is left holding the last stage's fit of the mean shape.
void regressShape(_sShape& out, const _sShape& start, Affine& transform, const uint8_t* context,
                  const _sEstimatorModel& model, int32_t numStages);

}  // namespace tesmark
