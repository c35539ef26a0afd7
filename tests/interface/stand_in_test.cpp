// The whole library on a model that was trained, and on faces that it has not seen.
#include <gtest/gtest.h>

#include "support/drawn_face.h"
#include "support/host.h"
#include "support/small_models.h"

namespace tesmark {
namespace {

using namespace support;

TEST(StandIn, LocatesUnseenFacesFarBetterThanTheMeanShape) {
    constexpr int faces = 60, points = faces * (pointCount - 1);
    Host host(TESMARK_STAND_IN_MODEL);
    cv::RNG random(99);

    // Errors are in eye distances.
    double error = 0, meanShapeError = 0;
    int supported = 0;
    for (int f = 0; f < faces; ++f) {
        const int side = random.uniform(100, 240);
        const cv::Rect square(200 - side / 2, 210 - side / 2, side, side);
        const FaceLayout face = variedFace(random);
        const Pose pose = randomPose(random, square), resting = randomPose(random, square, 0);
        const Answer answer = host.locate(drawFace(random, {400, 400}, face, pose), square);
        ASSERT_EQ(answer.status, statusOk) << "face " << f;

        const double eyeDistance = cv::norm(pose.map(face[8]) - pose.map(face[5]));
        for (int32_t i = 0; i < pointCount; ++i) {
            if (i == chin) continue;
            const cv::Point2f truth = pose.map(pointOf(face, i));
            error += cv::norm(cv::Point2f(answer.points[i]) - truth) / eyeDistance / points;
            meanShapeError += cv::norm(resting.map(pointOf(averageFace(), i)) - truth) / eyeDistance / points;
            supported += answer.confidence[i] > 0;
        }
    }
    std::printf("error %.3f, of the mean shape %.3f; %d of %d points supported\n", error, meanShapeError,
                supported, points);
    EXPECT_LT(error, meanShapeError / 4);
    EXPECT_GT(supported, points * 95 / 100);
}

TEST(StandIn, RefusesAPictureWithoutAFace) {
    cv::RNG random(1);
    const cv::Mat1b noise = uniformNoise(random, {400, 400});
    EXPECT_EQ(Host(TESMARK_STAND_IN_MODEL).locate(noise, {90, 110, 220, 220}).status, statusPointNotFound);
}

}  // namespace
}  // namespace tesmark
