/*
 * Draws marks with OpenCV's C functions inside drawUnlessRefused, so that one which cannot be
 * drawn is skipped. Marks of two layers paint the wider copy first and the colour over it. The
 * arrow forms differ in how they find the tip, the direction and the head's length, and meet in
 * drawShaftAndHead; the text forms differ in their outline and meet in drawFormatted. Offsets are
 * added in double, because sums of large integers could overflow, and pixelAt makes pixels of the
 * results.
 */
#include "tools/marks.h"

#include <cstdarg>
#include <optional>

#include "common/text.h"
#include "tools/strokes.h"

namespace tesmark {
namespace {

using namespace strokes;

CvScalar grey() {
    return cvScalar(64, 64, 64, 0);
}

int32_t oneMore(int32_t value) {
    // Adding 1.0 makes the sum a double; INT32_MAX + 1 would be undefined as an int.
    return truncateToInt(value + 1.0);
}

CvPoint movedBy(CvPoint point, double dx, double dy) {
    // The sum is truncated as a whole, not the offset: 10 moved by -2.5 gives 7.5 and so 7, where
    // truncating the offset first would give 8.
    return pixelAt(point.x + dx, point.y + dy);
}

template <std::size_t count>
void fillPolygon(IplImage* image, std::array<CvPoint, count> corners, CvScalar colour, int lineType) {
    // cvFillPoly wants a list of contours through pointers to non-const points, which the by-value
    // copy of the corners can supply.
    CvPoint* contour = corners.data();
    const int cornerCount = count;
    cvFillPoly(image, &contour, &cornerCount, 1, colour, lineType, 0);
}

float quarterOfShaft(CvPoint tail, CvPoint tip) {
    // The factor 1.0 turns the subtraction into double before it can overflow. From (0, 0) to (30,
    // 40) the shaft is 50 long and the result 12.5.
    const double dx = 1.0 * tip.x - tail.x, dy = 1.0 * tip.y - tail.y;
    return std::sqrt(toFloat(dx * dx + dy * dy)) * 0.25f;
}

// `forward` is the arrow's direction, in radians.
void drawShaftAndHead(IplImage* image, CvPoint tail, CvPoint tip, CvScalar colour, int32_t thickness,
                      float forward, float halfAngle, double headLength) {
    // The barbs leave the tip backwards, turned by the half-angle to either side. headLength is
    // measured along the head's edge, not along the shaft: with a half-angle of 30 degrees and a
    // length of 10, they end about 8.7 behind the tip and 5 to each side.
    const float backward = toFloat(forward + CV_PI), h = degToRad(halfAngle);
    const auto barb = [&](float angle) {
        return pixelAt(toFloat(tip.x + std::cos(angle) * headLength),
                       toFloat(tip.y + std::sin(angle) * headLength));
    };
    // The head is worked out before the shaft is drawn, so that a barb which is refused leaves no
    // bare shaft behind. A NaN half-angle fails the test and gives no head.
    std::optional<std::array<CvPoint, 3>> head;
    if (h > 0) head = {tip, barb(backward - h), barb(backward + h)};

    cvLine(image, tail, tip, colour, thickness, CV_AA, 0);
    if (head) fillPolygon(image, *head, colour, CV_AA);
}

void drawFormatted(IplImage* image, CvPoint origin, CvScalar colour, std::optional<CvScalar> outline,
                   int32_t thickness, float scale, const char* format, va_list arguments) {
    char text[512];
    formatListTo(text, format, arguments);
    // The stroke width is part of the font, so each pass sets up its own.
    const auto put = [&](CvScalar ink, double strokeWidth) {
        CvFont font;
        cvInitFont(&font, CV_FONT_HERSHEY_SIMPLEX, scale, scale, 0, truncateToInt(strokeWidth), CV_AA);
        cvPutText(image, text, origin, &font, ink);
    };
    if (!std::isfinite(scale)) return;
    drawUnlessRefused([&] {
        // The outline must come first, or it would hide the text. At thickness 2 it is 6 wide,
        // which leaves about 2 showing on each side.
        if (outline) put(*outline, 3.0 * thickness);
        put(colour, thickness);
    });
}

}  // namespace

void drawOutlinedLine(IplImage* image, CvPoint from, CvPoint to, CvScalar colour, int32_t thickness) {
    if (thickness < 1) return;  // the outline alone might be accepted
    drawUnlessRefused([&] {
        cvLine(image, from, to, black(), oneMore(thickness), CV_AA, 0);
        cvLine(image, from, to, colour, thickness, CV_AA, 0);
    });
}

void drawOutlinedRect(IplImage* image, CvPoint from, CvPoint to, CvScalar colour, int32_t thickness) {
    drawUnlessRefused([&] {
        cvRectangle(image, from, to, black(), oneMore(thickness), CV_AA, 0);
        cvRectangle(image, from, to, colour, thickness, CV_AA, 0);
    });
}

void drawOutlinedCircle(IplImage* image, CvPoint centre, int32_t radius, CvScalar colour, int32_t thickness) {
    drawCircleWithOutline(image, centre, radius, colour, thickness > 0 ? black() : grey(), thickness);
}

void drawCircleWithOutline(IplImage* image, CvPoint centre, int32_t radius, CvScalar colour, CvScalar outline,
                           int32_t thickness) {
    if (radius < 0) return;  // the rim alone might be accepted
    const bool filled = thickness <= 0;
    drawUnlessRefused([&] {
        // A filled disc gets its rim from a larger radius: 5 is drawn over 6. A ring keeps its
        // radius and gets a wider stroke instead, so the rim shows on both sides of it.
        cvCircle(image, centre, filled ? oneMore(radius) : radius, outline,
                 filled ? CV_FILLED : oneMore(thickness), CV_AA, 0);
        cvCircle(image, centre, radius, colour, filled ? CV_FILLED : thickness, CV_AA, 0);
    });
}

void drawCross(IplImage* image, CvPoint centre, int32_t halfSize, CvScalar colour, int32_t thickness) {
    // As a double it can be negated whatever its value. Both ends of a line are drawn, so a
    // half-size of 3 gives arms that span 7 pixels.
    const double r = halfSize;
    drawUnlessRefused([&] {
        cvLine(image, movedBy(centre, -r, 0), movedBy(centre, r, 0), colour, thickness, connected8, 0);
        cvLine(image, movedBy(centre, 0, -r), movedBy(centre, 0, r), colour, thickness, connected8, 0);
    });
}

void drawRectAround(IplImage* image, CvPoint centre, int32_t halfWidth, int32_t halfHeight, CvScalar colour,
                    int32_t thickness) {
    const double w = halfWidth, h = halfHeight;
    drawUnlessRefused([&] {
        cvRectangle(image, movedBy(centre, -w, -h), movedBy(centre, w, h), colour, thickness, connected8, 0);
    });
}

void drawRotatedRect(IplImage* image, CvPoint centre, int32_t halfWidth, int32_t halfHeight, int32_t angle,
                     CvScalar colour, int32_t thickness) {
    const float radians = toFloat(angle / 180.0 * CV_PI);
    const double ca = std::cos(radians), sa = std::sin(radians), w = halfWidth, h = halfHeight;
    // Rotates about the centre, before any truncation. With y pointing down, a positive angle
    // turns clockwise: at 90 degrees the corner (-20, -10) moves to (10, -20).
    const auto corner = [&](double x, double y) { return movedBy(centre, x * ca - y * sa, x * sa + y * ca); };
    drawUnlessRefused([&] {
        // The corners go round the rectangle in order; swapping two neighbours would make the
        // outline cross itself.
        drawClosedOutline(image, {corner(-w, -h), corner(w, -h), corner(w, h), corner(-w, h)}, colour,
                          thickness);
    });
}

void fillQuad(IplImage* image, const float corners[8], CvScalar colour) {
    const auto corner = [&](int i) { return pixelAt(corners[2 * i], corners[2 * i + 1]); };
    drawUnlessRefused([&] {
        fillPolygon<4>(image, {corner(0), corner(1), corner(2), corner(3)}, colour, connected8);
    });
}

float degToRad(float degrees) {
    return toFloat(degrees / 180.0 * CV_PI);
}

void drawArrow(IplImage* image, CvPoint tail, CvPoint tip, CvScalar colour, int32_t thickness,
               float halfAngle) {
    drawArrowWithHead(image, tail, tip, colour, thickness, halfAngle, quarterOfShaft(tail, tip));
}

void drawArrowWithHead(IplImage* image, CvPoint tail, CvPoint tip, CvScalar colour, int32_t thickness,
                       float halfAngle, float headLength) {
    // If tail and tip coincide, atan2(0, 0) gives 0, so a head of a given length points toward +x.
    const float forward = std::atan2(toFloat(1.0 * tip.y - tail.y), toFloat(1.0 * tip.x - tail.x));
    drawUnlessRefused(
        [&] { drawShaftAndHead(image, tail, tip, colour, thickness, forward, halfAngle, headLength); });
}

void drawArrowByAngle(IplImage* image, CvPoint tail, float length, float direction, CvScalar colour,
                      int32_t thickness, float halfAngle) {
    const float forward = degToRad(direction);
    drawUnlessRefused([&] {
        // The tip is computed inside the guard because the length may not be finite. The head
        // keeps the requested direction instead of one derived from the truncated tip, which would
        // be noticeably off on short arrows.
        const CvPoint tip =
            movedBy(tail, std::cos(forward) * double{length}, std::sin(forward) * double{length});
        drawShaftAndHead(image, tail, tip, colour, thickness, forward, halfAngle, quarterOfShaft(tail, tip));
    });
}

void drawText(IplImage* image, CvPoint origin, CvScalar colour, int32_t thickness, float scale,
              const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    drawFormatted(image, origin, colour, std::nullopt, thickness, scale, format, arguments);
    // va_end has to be in the function that called va_start, so drawFormatted leaves it to its
    // callers.
    va_end(arguments);
}

void drawTextShadowed(IplImage* image, CvPoint origin, CvScalar colour, int32_t thickness, float scale,
                      const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    drawFormatted(image, origin, colour, grey(), thickness, scale, format, arguments);
    va_end(arguments);
}

void drawTextOutlined(IplImage* image, CvPoint origin, CvScalar colour, CvScalar outline, int32_t thickness,
                      float scale, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    drawFormatted(image, origin, colour, outline, thickness, scale, format, arguments);
    va_end(arguments);
}

}  // namespace tesmark
