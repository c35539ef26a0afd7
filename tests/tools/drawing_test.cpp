/*
 * Draws blends, outlined marks, arrows and face shapes on a small grey picture and compares all
 * its pixels with a picture built independently. Each test hands check() a list of cases: draw
 * works on one copy through an IplImage header, expect paints the other through cv::Mat3b.
 * Expected blends are precomputed pixels laid down by covers(), expected marks come from plain cv
 * calls. A case without expect demands an untouched picture.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <opencv2/imgproc.hpp>

#include "support/face_layout.h"
#include "tools/blend.h"
#include "tools/draw_shape.h"
#include "tools/marks.h"

namespace tesmark {
namespace {

using Polygon = std::vector<cv::Point>;

// The 128.9 tells two conversions apart: the blend code truncates it to 128, while OpenCV's
// drawing calls round it to 129, as the cross case expects.
const CvScalar colour = cvScalar(250, 128.9, 10);
const cv::Scalar ink(250, 128.9, 10), black, grey(64, 64, 64);

// What a mark must do to a grey picture, in terms of pixels or of OpenCV's own primitives.
struct Case {
    const char* name;
    std::function<void(IplImage*)> draw;
    std::function<void(cv::Mat3b&)> expect = [](cv::Mat3b&) {};
};

// Each case gets a fresh pair of pictures and its own header, so setting nChannels to 1 in one
// case does not reach the next.
void check(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        // With a margin all round, in which a stray write would show.
        cv::Mat3b actual(104, 124, cv::Vec3b::all(128)), expected = actual.clone();
        const cv::Rect picture(2, 2, 120, 100);
        cv::Mat3b actualPicture = actual(picture), expectedPicture = expected(picture);
        IplImage header = cvIplImage(actualPicture);
        c.draw(&header);
        c.expect(expectedPicture);
        EXPECT_EQ(cv::norm(actual, expected), 0) << c.name;
    }
}

// Blocks may overlap, because each assigns the same result instead of blending; the stepped
// outlines of the ellipses rely on this.
std::function<void(cv::Mat3b&)> covers(cv::Vec3b result, std::vector<cv::Rect> blocks) {
    return [=](cv::Mat3b& m) {
        for (const cv::Rect& block : blocks) m(block) = result;
    };
}

// Grey 128 blended with colour. Multiplied: 128 * 250 / 255 = 125. Screened: 255 - (255 - 128) *
// (255 - 250) / 255 = 255 - 2 = 253.
const cv::Vec3b multiplied(125, 64, 5), screened(253, 192, 133);

// Weights scale the inputs before the product, and only the final value is truncated. Screening
// 200 with 100 gives 255 - 55 * 155 / 255 = 221.57, hence 221.
TEST(Blend, PixelsAreWeightedAndTruncated) {
    const uint8_t a[] = {128, 255, 200}, b[] = {128, 0, 100};
    cv::Vec3b out;
    blendScreenPixel(out.val, a, b, 1, 1);
    EXPECT_EQ(out, cv::Vec3b(191, 255, 221));
    blendMultiplyPixel(out.val, a, b, 0.5f, 2);
    EXPECT_EQ(out, cv::Vec3b(64, 0, 78));
}

// Starts are included and ends are not, so 3 to 7 covers four pixels. Lines may reach the last row
// and column, but blocks stop one short of both: on the 120 x 100 picture the largest block fills
// 119 x 99. A start beyond its end draws nothing.
TEST(Blend, LinesAndBlocksAreHalfOpenAndClipped) {
    // clang-format off
    check({
        {"row", [](auto* i) { drawBlendMultiplyHLine(i, {3, 5}, {7, 5}, colour); },
         covers(multiplied, {{3, 5, 4, 1}})},
        {"whole row", [](auto* i) { drawBlendMultiplyHLine(i, {-4, 99}, {500, 99}, colour); },
         covers(multiplied, {{0, 99, 120, 1}})},
        {"whole column", [](auto* i) { drawBlendMultiplyVLine(i, {0, -4}, {0, 500}, colour); },
         covers(multiplied, {{0, 0, 1, 100}})},
        {"backward", [](auto* i) { drawBlendMultiplyHLine(i, {7, 5}, {3, 5}, colour); }},
        {"row past the image", [](auto* i) { drawBlendMultiplyHLine(i, {3, 100}, {7, 100}, colour); }},
        {"column past the image", [](auto* i) { drawBlendMultiplyVLine(i, {120, 3}, {120, 7}, colour); }},
        {"multiplied block", [](auto* i) { drawBlendMultiplyRect(i, {-1, 2}, {3, 4}, colour); },
         covers(multiplied, {{0, 2, 3, 2}})},
        {"screened block", [](auto* i) { drawBlendScreenRect(i, {0, 0}, {120, 100}, colour); },
         covers(screened, {{0, 0, 119, 99}})},
        {"huge span", [](auto* i) { drawBlendScreenSpan(i, 5, 6, INT32_MAX, 2, colour); },
         covers(screened, {{5, 6, 114, 2}})},
        {"pixel", [](auto* i) { setPixelColor(i, {119, 99}, colour); },
         covers({250, 128, 10}, {{119, 99, 1, 1}})},
        {"pixels outside",
         [](auto* i) { setPixelColor(i, {120, 5}, colour), setPixelColor(i, {5, -1}, colour); }},
        {"pixel of one channel", [](auto* i) { i->nChannels = 1, setPixelColor(i, {5, 5}, colour); }},
        {"block of one channel",
         [](auto* i) { i->nChannels = 1, drawBlendScreenRect(i, {0, 0}, {120, 100}, colour); }},
        {"row of two channels",
         [](auto* i) { i->nChannels = 2, drawBlendMultiplyHLine(i, {3, 5}, {7, 5}, colour); }},
    });
    // clang-format on
}

// The line at x = -1 is straight, yet its start is clamped to 0 while its end stays -1, so it is
// reported just like the slanted one.
TEST(Blend, ASlantedLineIsReportedAndNotDrawn) {
    testing::internal::CaptureStdout();
    // clang-format off
    check({
        {"slanted", [](auto* i) { drawBlendMultiplyHLine(i, {3, 5}, {7, 6}, colour); }},
        {"left of the image", [](auto* i) { drawBlendMultiplyVLine(i, {-1, 3}, {-1, 7}, colour); }},
    });
    // clang-format on
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "drawBlendMultiplyHLine(): Error\ndrawBlendMultiplyVLine(): Error\n");
}

// Screening a pixel twice would brighten it twice, so an overlap between bands or halves would
// show. Semi-axes 5 and 3 give half-widths 2, 4 and 5 at 3, 2 and 1 rows from the centre, hence
// rows of 5, 9 and 11 pixels. The twin keeps the centre row and the rows above it.
TEST(Blend, EllipsesBlendEachPixelOnce) {
    // clang-format off
    check({
        {"5 x 3", [](auto* i) { fillBlendScreenEllipse(i, 10, 10, 5, 3, colour); },
         covers(screened, {{8, 7, 5, 7}, {6, 8, 9, 5}, {5, 9, 11, 3}})},
        {"upper half", [](auto* i) { fillBlendScreenEllipseTwin(i, 10, 10, 3, 2, colour); },
         covers(screened, {{9, 8, 3, 1}, {7, 9, 7, 2}})},
        {"flat", [](auto* i) { fillBlendScreenEllipse(i, 10, 10, 4, 0, colour); },
         covers(screened, {{6, 10, 9, 1}})},
        {"thin", [](auto* i) { fillBlendScreenEllipse(i, 10, 10, 0, 3, colour); },
         covers(screened, {{10, 7, 1, 7}})},
        {"the top of a huge one",
         [](auto* i) { fillBlendScreenEllipse(i, 60, 1'000'040, 1'000'000, 1'000'000, colour); },
         covers(screened, {{0, 40, 119, 59}})},
        {"too huge", [](auto* i) { fillBlendScreenEllipse(i, 0, 0, INT32_MAX, INT32_MAX, colour); }},
    });
    // clang-format on
}

// The wider outline comes first: a stroke of thickness 2 lies on one of 3, a disc of radius 9 on
// one of 10. Swapping the two calls would bury the mark.
TEST(Marks, OutlinesLieUnderTheirMarks) {
    constexpr int smooth = cv::LINE_AA;
    const auto discs = [](cv::Scalar rim) {
        return [=](auto& m) {
            cv::circle(m, {50, 50}, 10, rim, cv::FILLED, smooth);
            cv::circle(m, {50, 50}, 9, ink, cv::FILLED, smooth);
        };
    };
    // Also serves the long text, a 7 followed by 1999 spaces, because spaces leave no pixels.
    const auto text = [](cv::Mat3b& m, cv::Scalar c, int thickness) {
        cv::putText(m, "a 7", {5, 60}, cv::FONT_HERSHEY_SIMPLEX, 1.5, c, thickness, smooth);
    };
    // clang-format off
    check({
        {"line", [](auto* i) { drawOutlinedLine(i, {9, 9}, {90, 50}, colour, 2); },
         [](auto& m) {
             cv::line(m, {9, 9}, {90, 50}, black, 3, smooth);
             cv::line(m, {9, 9}, {90, 50}, ink, 2, smooth);
         }},
        {"rectangle", [](auto* i) { drawOutlinedRect(i, {9, 9}, {90, 50}, colour, 1); },
         [](auto& m) {
             cv::rectangle(m, {9, 9}, {90, 50}, black, 2, smooth);
             cv::rectangle(m, {9, 9}, {90, 50}, ink, 1, smooth);
         }},
        {"ring", [](auto* i) { drawOutlinedCircle(i, {50, 50}, 9, colour, 2); },
         [](auto& m) {
             cv::circle(m, {50, 50}, 9, black, 3, smooth);
             cv::circle(m, {50, 50}, 9, ink, 2, smooth);
         }},
        {"disc of thickness 0", [](auto* i) { drawOutlinedCircle(i, {50, 50}, 9, colour, 0); }, discs(grey)},
        {"disc with a rim",
         [](auto* i) { drawCircleWithOutline(i, {50, 50}, 9, colour, cvScalar(1, 2, 3), -1); },
         discs({1, 2, 3})},
        {"text", [](auto* i) { drawText(i, {5, 60}, colour, 2, 1.5f, "a %d", 7); },
         [&](auto& m) { text(m, ink, 2); }},
        {"long text", [](auto* i) { drawText(i, {5, 60}, colour, 2, 1.5f, "a %-2000d", 7); },
         [&](auto& m) { text(m, ink, 2); }},
        {"shadowed", [](auto* i) { drawTextShadowed(i, {5, 60}, colour, 2, 1.5f, "a %d", 7); },
         [&](auto& m) { text(m, grey, 6), text(m, ink, 2); }},
        {"outlined", [](auto* i) { drawTextOutlined(i, {5, 60}, colour, cvScalar(9), 1, 1.5f, "a %d", 7); },
         [&](auto& m) { text(m, 9, 3), text(m, ink, 1); }},
    });
    // clang-format on
}

// Corners are cut to whole pixels, and a head is measured from the cut tip. By angle, 50 pixels at
// 90 degrees end a hair left of x = 10, hence 9. Head sides of 12.5, a quarter of the shaft, at 40
// degrees reach 8.03 sideways and 9.58 back, so (9, 60) leads to (0, 50) and (17, 50). Rectangles
// take half extents: 20 around 50 spans 30 to 70.
TEST(Marks, CornersAreWhereTheGeometryPutsThem) {
    const auto arrow = [](cv::Point tail, Polygon head) {
        return [=](auto& m) {
            cv::line(m, tail, head[0], ink, 1, cv::LINE_AA);
            if (head.size() > 1) cv::fillPoly(m, std::vector{head}, ink, cv::LINE_AA);
        };
    };
    const auto outline = [](Polygon corners) {
        return [=](auto& m) { cv::polylines(m, corners, true, ink); };
    };
    // The cut goes towards zero, so -0.5 is expected at 0, not at -1.
    const float quad[] = {1.9f, 2.9f, 60, 5, 50, 70, -0.5f, 33.7f};
    // clang-format off
    check({
        {"arrow", [](auto* i) { drawArrow(i, {0, 50}, {100, 50}, colour, 1, 45); },
         arrow({0, 50}, {{100, 50}, {82, 67}, {82, 32}})},
        {"given head", [](auto* i) { drawArrowWithHead(i, {50, 0}, {50, 90}, colour, 1, 45, 10); },
         arrow({50, 0}, {{50, 90}, {42, 82}, {57, 82}})},
        {"by angle", [](auto* i) { drawArrowByAngle(i, {10, 10}, 50, 90, colour, 1, 40); },
         arrow({10, 10}, {{9, 60}, {0, 50}, {17, 50}})},
        {"no head", [](auto* i) { drawArrowByAngle(i, {10, 10}, 50, 60, colour, 1, NAN); },
         arrow({10, 10}, {{34, 53}})},
        {"cross", [](auto* i) { drawCross(i, {20, 30}, 4, colour, 1); },
         covers({250, 129, 10}, {{16, 30, 9, 1}, {20, 26, 1, 9}})},
        {"around", [](auto* i) { drawRectAround(i, {50, 50}, 20, 10, colour, 1); },
         outline({{30, 40}, {70, 40}, {70, 60}, {30, 60}})},
        {"turned", [](auto* i) { drawRotatedRect(i, {50, 50}, 20, 10, 40, colour, 1); },
         outline({{41, 29}, {71, 55}, {58, 70}, {28, 44}})},
        {"quad", [&](auto* i) { fillQuad(i, quad, colour); },
         [](auto& m) { cv::fillPoly(m, std::vector{Polygon{{1, 2}, {60, 5}, {50, 70}, {0, 33}}}, ink); }},
    });
    // clang-format on
}

// Bad numbers must stop a mark before its first stroke, or an outline without its mark would
// remain. INT32_MAX is among them because an outline one wider would overflow 32 bits.
TEST(Marks, OneThatCannotBeDrawnLeavesNoTrace) {
    const float quad[] = {1, 2, 60, 5, 50, NAN, 0, 33};
    // clang-format off
    check({
        {"thin line", [](auto* i) { drawOutlinedLine(i, {9, 9}, {90, 50}, colour, 0); }},
        {"thick rectangle", [](auto* i) { drawOutlinedRect(i, {9, 9}, {90, 50}, colour, INT32_MAX); }},
        {"negative radius", [](auto* i) { drawOutlinedCircle(i, {50, 50}, -1, colour, -1); }},
        {"thin cross", [](auto* i) { drawCross(i, {50, 50}, 5, colour, -1); }},
        {"thin turned rectangle", [](auto* i) { drawRotatedRect(i, {50, 50}, 5, 5, 9, colour, 0); }},
        {"thin arrow", [](auto* i) { drawArrow(i, {0, 50}, {100, 50}, colour, 0, 45); }},
        {"endless head", [](auto* i) { drawArrowWithHead(i, {0, 50}, {100, 50}, colour, 1, 45, INFINITY); }},
        {"no direction", [](auto* i) { drawArrowByAngle(i, {10, 10}, 50, NAN, colour, 1, 30); }},
        {"no scale", [](auto* i) { drawTextShadowed(i, {5, 60}, colour, 1, 0, "a"); }},
        {"quad", [&](auto* i) { fillQuad(i, quad, colour); }},
        {"box", [&](auto* i) { drawModelBox(i, identityTransform, quad, colour); }},
    });
    // clang-format on
}

// The reference holds the mean shape followed by the four corners of its box. The drawn shape is
// that mean moved by (60.7, 50.2), so the box must move alike: corner (-36, -31) lands at (24.7,
// 19.2) and is drawn at (24, 19).
TEST(DrawShape, PutsTheFittedBoxUnderRimsUnderColouredDiscs) {
    const _sShape mean = support::toShape(support::averageFace());
    std::vector<float> reference(mean.coords, mean.coords + shapeCoordCount);
    reference.insert(reference.end(), {-36, -31, 40, -31, 40, 40, -36, 40});
    _sShape shape;
    for (int l = 0; l < landmarkCount; ++l) {
        shape.setLandmark(l, Affine{1, 0, 0, 1, 60.7f, 50.2f}.map(mean.landmark(l)));
    }

    // The order matters: all 27 black rims come before the first coloured disc, so where landmarks
    // crowd together a disc covers its neighbour's rim and not the reverse.
    const auto expect = [&](cv::Mat3b& m) {
        const auto discs = [&](int first, int last, int radius, cv::Scalar c) {
            for (int l = first; l <= last; ++l) {
                cv::circle(m, {cvFloor(shape.landmark(l).x), cvFloor(shape.landmark(l).y)}, radius, c,
                           cv::FILLED, cv::LINE_AA);
            }
        };
        cv::rectangle(m, {24, 19}, {100, 90}, {255, 255, 255});
        discs(0, 26, 3, black);
        discs(0, 9, 2, {0, 0, 255});
        discs(23, 26, 2, {0, 0, 255});
        discs(10, 16, 2, {0, 255, 0});
        discs(17, 22, 2, {255, 0, 0});
    };
    check({{"shape", [&](auto* i) { drawShapeWithBox(i, shape.coords, reference.data(), 2, 27, 54); },
            expect}});
}

// EXPECT_EXIT matches what the child writes to stderr, so stdout is pointed there first. The count
// of 26 must be refused before the null pointers are used, or the child would crash instead of
// exiting with 1.
TEST(DrawShapeDeathTest, AnotherCountOfLandmarksIsFatal) {
    EXPECT_EXIT((dup2(STDERR_FILENO, STDOUT_FILENO), drawShape(nullptr, nullptr, 2, 26)),
                testing::ExitedWithCode(1), "drawShape\\(\\) error!\n\t possible error drawing shape");
}

}  // namespace
}  // namespace tesmark
