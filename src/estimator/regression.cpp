#include "estimator/regression.h"

#include "estimator/tree_walk.h"

namespace tesmark {
namespace {

void add(_sShape& sum, const _sShape& increment) {
    for (int32_t j = 0; j < shapeCoordCount; ++j) sum.coords[j] += increment.coords[j];
}

}  // namespace

void regressShape(_sShape& out, const _sShape& start, Affine& transform, const uint8_t* context,
                  const _sEstimatorModel& model, int32_t numStages) {
    _sShape shape = start;
    for (int32_t stage = 0; stage < numStages; ++stage) {
        fitAffine(transform, shape.coords, model.meanShape.coords, landmarkCount, shapeCoordCount);
        _sShape estimate = model.stageBias[stage];
        for (int32_t slot = 0; slot < landmarkCount * model.treesPerLandmark; ++slot) {
            const FloatPoint landmark = shape.landmark(slot / model.treesPerLandmark);
            add(estimate,
                model.leafTable[stage][walkTree(context, landmark, transform, model.trees[stage][slot]).d]);
        }
        rotateIncrements(estimate, estimate, transform);
        add(shape, estimate);
    }
    out = shape;
}

}  // namespace tesmark
