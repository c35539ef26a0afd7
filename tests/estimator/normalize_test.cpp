/*
 * Checks how a face is cut out and scaled into the square context, how shapes are mapped back to
 * the image, and which inputs end the program.
 */
#include "estimator/normalize.h"

#include <gtest/gtest.h>

#include "support/small_models.h"

namespace tesmark {
namespace {

TEST(Normalize, AFaceOfTheContextsOwnSizeIsOnlyShiftedAndPaddedWithBlack) {
    const cv::Mat1b image = support::slopedNoise({230, 200});
    // The header refers to the pixels of image without owning them, so image has to outlive it.
    const IplImage header = cvIplImage(image);
    cv::Mat1b context(contextSide, contextSide);
    Matrix3x3 H;
    normalizeFace(context.data, H, &header, {100, 80, 110, 110});

    cv::Mat1b expected(contextSide, contextSide, uint8_t{0});
    // A face side of 110 means scale 1. The corner (100, 80) lands on (70, 50), so the context
    // starts at image pixel (30, 30) and holds 200 x 170 real pixels.
    image(cv::Rect(30, 30, 200, 170)).copyTo(expected(cv::Rect(0, 0, 200, 170)));
    EXPECT_EQ(cv::norm(context, expected), 0);
}

TEST(Normalize, TheContextsSquareMapsBackOntoTheSquareOfTheMeanSide) {
    const cv::Mat1b image = support::slopedNoise({230, 200});
    const IplImage header = cvIplImage(image);
    std::vector<uint8_t> context(contextPixels);
    Matrix3x3 H;
    normalizeFace(context.data(), H, &header, {100, 80, 100, 60});

    _sShape shape{{70, 50, 180, 160}};
    unwarpShape(shape, H);
    // The mean of 100 and 60 is 80, so the square ends at (180, 160).
    const float expected[] = {100, 80, 180, 160};
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(shape.coords[c], expected[c], 1e-4);
}

TEST(Normalize, InvertsAGeneralMatrix) {
    Matrix3x3 inverse;
    invert3x3(inverse, {1, 2, 3, 0, 1, 4, 5, 6, 0});
    // The determinant is 1, which makes the inverse whole-numbered and allows an exact comparison.
    EXPECT_EQ(inverse, (Matrix3x3{-24, 18, 5, 20, -15, -4, -5, 4, 1}));
}

TEST(NormalizeDeathTest, AContextOfAnotherSizeIsFatal) {
    std::vector<uint8_t> context(contextPixels);
    EXPECT_EXIT(makeContext(context.data(), nullptr), testing::ExitedWithCode(1), "");
    // Each size is wrong in one dimension, so width and height must both be checked.
    for (const cv::Size& size : {cv::Size(255, 256), cv::Size(256, 257)}) {
        const cv::Mat1b image(size);
        const IplImage header = cvIplImage(image);
        EXPECT_EXIT(makeContext(context.data(), &header), testing::ExitedWithCode(1), "");
    }
}

}  // namespace
}  // namespace tesmark
