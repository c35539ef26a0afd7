/*
 * Draws an estimated shape as coloured discs, with the model's box behind it. drawShapeWithBox
 * fits a transform between the reference and the shape, sends the box's corners through it, and
 * draws the outline first so that the discs lie on top.
 */
#include "tools/draw_shape.h"

#include "common/check.h"
#include "tools/strokes.h"

namespace tesmark {
namespace {

using namespace strokes;

// A run of landmarks, both ends included. The runs below hold 10 + 4 + 7 + 6 = 27 landmarks, each
// once.
struct LandmarkGroup {
    int32_t first, last;
    double blue, green, red;
};

// In drawing order.
constexpr LandmarkGroup groups[] = {
    {0, 9, 0, 0, 255},    // brows and eyes
    {23, 26, 0, 0, 255},  // around the eyes
    {10, 16, 0, 255, 0},  // nose
    {17, 22, 255, 0, 0},  // mouth
};

void drawDisc(IplImage* image, FloatPoint centre, double radius, CvScalar colour) {
    // Each disc is guarded by itself, so a landmark that is refused does not stop the others.
    drawUnlessRefused([&] {
        cvCircle(image, pixelAt(centre.x, centre.y), truncateToInt(radius), colour, CV_FILLED, CV_AA, 0);
    });
}

}  // namespace

void drawModelBox(IplImage* image, const Affine& transform, const float boxPoints[8], CvScalar colour) {
    const auto corner = [&](int32_t i) {
        const FloatPoint mapped = transform.map(pointAt(boxPoints, i));
        return pixelAt(mapped.x, mapped.y);
    };
    // The corners are computed inside the guard, so a single bad one drops the whole box.
    drawUnlessRefused([&] {
        drawClosedOutline(image, {corner(0), corner(1), corner(2), corner(3)}, colour, 1);
    });
}

void drawShape(IplImage* image, const float* shape, int32_t radius, int32_t count) {
    checkOrDie(count != landmarkCount, "drawShape", "possible error drawing shape");
    if (radius < 0) return;

    // All rims come first, so that none covers a neighbour's disc.
    for (int32_t l = 0; l < count; ++l) drawDisc(image, pointAt(shape, l), radius + 1.0, black());
    for (const LandmarkGroup& group : groups) {
        for (int32_t l = group.first; l <= group.last; ++l) {
            drawDisc(image, pointAt(shape, l), radius, cvScalar(group.blue, group.green, group.red));
        }
    }
}

void drawShapeWithBox(IplImage* image, const float* shape, const float* reference, int32_t radius,
                      int32_t count, int32_t nCoords) {
    Affine transform;
    fitAffine(transform, shape, reference, count, nCoords);
    drawModelBox(image, transform, reference + nCoords, cvScalar(255, 255, 255));
    drawShape(image, shape, radius, count);
}

}  // namespace tesmark
