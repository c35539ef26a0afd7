// The refinement of one face from estimates that the test chooses.
#include "refine/group_locate.h"

#include <gmock/gmock.h>

#include <opencv2/imgproc.hpp>

#include "support/refinement.h"

namespace tesmark {
namespace {

using support::Refinement;
using testing::FieldsAre;

struct Refined {
    int16_t status;
    int32_t confidence[pointCount], centerCounts[pointCount];
    _sIntPoint detected[pointCount];
};

Refined refine(Refinement& refinement, const cv::Mat1b& image, cv::Rect face, cv::Point left, cv::Point right,
               cv::Point other = {}) {
    _sIntPoint estimates[pointCount] = {};
    estimates[refinement.point()] = {other.x, other.y};
    estimates[leftEye] = {left.x, left.y};
    estimates[rightEye] = {right.x, right.y};
    const int32_t faceRect[] = {face.x, face.y, face.width, face.height};
    Refined result{};
    result.status = groupLocate(&refinement.shared(), refinement.work(), image.data,
                                static_cast<int16_t>(image.cols), static_cast<int16_t>(image.rows), faceRect,
                                estimates, result.confidence, result.detected, result.centerCounts);
    return result;
}

TEST(GroupLocate, GrowsTheSquareOnTheWidthAndClipsIt) {
    Refinement refinement(leftEye, support::acceptingCascade());
    refine(refinement, support::slopedNoise({160, 170}), {50, 60, 100, 30}, {80, 90}, {120, 90});
    EXPECT_THAT(refinement.work()->faceRect, FieldsAre(50, 60, 149, 159));
    EXPECT_THAT(refinement.work()->expandedFaceRect, FieldsAre(30, 40, 169, 179));
    EXPECT_THAT(refinement.work()->expandedFaceRectClip, FieldsAre(30, 40, 159, 169));
}

TEST(GroupLocate, JudgesTheEyeLineAtItsExactLimits) {
    // The expanded square is 890 wide, so ten image pixels make one pixel of the eyes' base frame.
    const cv::Rect face(127, 127, 636, 636);
    const cv::Mat1b image = support::slopedNoise({890, 890});
    const std::pair<cv::Point, int16_t> cases[] = {
        {{60, 30}, statusEyesTooClose},  {{70, 0}, statusOk},  // the largest crops that there can be
        {{100, 170}, statusOk},          {{100, -170}, statusOk},
        {{100, 173}, statusFaceTilted},  // 59.97 degrees, which the coarse pi makes 60.001
        {{100, -173}, statusFaceTilted},
    };
    Refinement refinement(leftEyeOutterCorner, support::acceptingCascade());
    const cv::Point left(400, 440);
    for (const auto& [offset, status] : cases) {
        EXPECT_EQ(refine(refinement, image, face, left, left + offset, left).status, status) << offset;
    }
    // For some of these the sine rounds to more than 1.
    for (int dy = 71; dy < 130; ++dy) {
        EXPECT_EQ(refine(refinement, image, face, left, left + cv::Point(0, dy)).status, statusFaceTilted)
            << dy;
    }
}

TEST(GroupLocate, FindsAndSupportsASpotOnTiltedAndClippedFaces) {
    for (const int32_t point : {leftEye, mouthRightCorner, leftEyeOutterCorner, rightEyeBrow, chin}) {
        Refinement refinement(point, support::spotCascade(point));
        refinement.work()->scanStep[0] = refinement.work()->scanStep[1] = 1;
        for (const double degrees : {0, 20, -45}) {
            for (const cv::Point& middle : {cv::Point(200, 200), cv::Point(85, 80), cv::Point(320, 315)}) {
                SCOPED_TRACE(testing::Message()
                             << "point " << point << ", " << degrees << " degrees, at " << middle);
                const support::FaceLayout face = support::tilted(support::averageFace(), degrees);
                const auto place = [&](int landmark) { return middle + cv::Point(face[landmark] * 1.5); };
                const cv::Point spot = place(point == leftEye ? 5 : 18);
                cv::Mat1b image = support::slopedNoise({400, 400});
                cv::circle(image, spot, 3, 255, cv::FILLED);

                const Refined result = refine(refinement, image, {middle.x - 82, middle.y - 82, 165, 165},
                                              place(5), place(8), spot);
                ASSERT_EQ(result.status, statusOk);
                EXPECT_GT(result.confidence[point], 0);
                EXPECT_GT(result.centerCounts[point], 0);
                EXPECT_NEAR(result.detected[point].x, spot.x, 4);
                EXPECT_NEAR(result.detected[point].y, spot.y, 4);
            }
        }
    }
}

}  // namespace
}  // namespace tesmark
