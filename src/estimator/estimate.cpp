#include "estimator/estimate.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <utility>

#include "common/numbers.h"
#include "estimator/affine.h"
#include "estimator/regression.h"

namespace tesmark {
namespace {

constexpr double startAngles[] = {0, 15, -15};
constexpr std::size_t runCount = 2 * std::size(startAngles);

// The landmark that takes each landmark's place in a mirrored face.
constexpr int32_t flip[landmarkCount] = {3,  2,  1,  0,  9,  8,  7,  6,  5,  4,  11, 10, 16, 15,
                                         14, 13, 12, 18, 17, 19, 20, 21, 22, 25, 26, 23, 24};

_sShape startShape(const _sEstimatorModel& model, double degrees) {
    constexpr double pi = 3.141592502593994;  // one float below the nearest; the results depend on it
    const double radians = toFloat(degrees / 180 * pi);
    const float ca = toFloat(std::cos(radians)), sa = toFloat(std::sin(radians));
    const Affine placement{ca, -sa, sa, ca, model.meanShapeOffset.x, model.meanShapeOffset.y};

    _sShape start;
    for (int32_t l = 0; l < landmarkCount; ++l) {
        start.setLandmark(l, placement.map(model.meanShape.landmark(l)));
    }
    return start;
}

_sShape mirroredBack(const _sShape& shapeR) {
    _sShape shape;
    for (int32_t l = 0; l < landmarkCount; ++l) {
        const FloatPoint partner = shapeR.landmark(flip[l]);
        shape.setLandmark(l, {toFloat(contextSide - 1.0 - partner.x), partner.y});
    }
    return shape;
}

// An exchange sort, because unlike std::sort it is defined for NaN.
float upperMedian(const _sShape (&shapes)[runCount], int32_t coord) {
    float sort[runCount];
    for (std::size_t i = 0; i < runCount; ++i) sort[i] = shapes[i].coords[coord];
    for (std::size_t i = 0; i < runCount; ++i) {
        for (std::size_t j = i + 1; j < runCount; ++j) {
            if (sort[j] < sort[i]) swapValues(sort[i], sort[j]);
        }
    }
    return sort[runCount / 2];
}

}  // namespace

void estimateShape(_sShape& out, const uint8_t* context, const _sEstimatorModel& model) {
    uint8_t reflect[contextPixels];
    mirrorContext(reflect, context);

    // Even runs are on the context, odd ones on its mirror image, from the same start.
    _sShape shapes[runCount];
    for (std::size_t k = 0; k < runCount; k += 2) {
        shapes[k] = shapes[k + 1] = startShape(model, startAngles[k / 2]);
    }

    // The runs go through the stages together: they visit much the same nodes, which are then still cached.
    Affine transform;
    for (int32_t stage = 0; stage < model.numStages; ++stage) {
        for (std::size_t k = 0; k < runCount; ++k) {
            regressStage(shapes[k], transform, k % 2 ? reflect : context, model, stage);
        }
    }

    for (std::size_t k = 1; k < runCount; k += 2) shapes[k] = mirroredBack(shapes[k]);
    for (int32_t c = 0; c < shapeCoordCount; ++c) out.coords[c] = upperMedian(shapes, c);
}

void mirrorContext(uint8_t* out, const uint8_t* in) {
    uint64_t pixels;  // eight at a time
    for (int32_t row = 0; row < contextPixels; row += contextSide) {
        for (std::size_t x = 0; x < contextSide; x += sizeof pixels) {
            std::memcpy(&pixels, in + row + contextSide - sizeof pixels - x, sizeof pixels);
            pixels = __builtin_bswap64(pixels);
            std::memcpy(out + row + x, &pixels, sizeof pixels);
        }
    }
}

void swapValues(float& a, float& b) {
    std::swap(a, b);
}

}  // namespace tesmark
