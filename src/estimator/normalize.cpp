#include "estimator/normalize.h"

#include <opencv2/imgproc/imgproc_c.h>

#include <cstring>

#include "common/check.h"
#include "common/image.h"
#include "common/numbers.h"

namespace tesmark {
namespace {

using Corners = std::array<CvPoint2D32f, 4>;

Corners clockwiseCorners(double left, double top, double right, double bottom) {
    return {cvPoint2D32f(left, top), cvPoint2D32f(right, top), cvPoint2D32f(right, bottom),
            cvPoint2D32f(left, bottom)};
}

// By way of the rounded centre, whose last bit shows in the homography.
Corners faceSquare(const FloatRect& rect) {
    const double half = toFloat((double{rect.w} + rect.h) * 0.5) * 0.5;
    const float cx = toFloat(half + rect.x), cy = toFloat(half + rect.y);
    return clockwiseCorners(cx - half, cy - half, cx + half, cy + half);
}

}  // namespace

void normalizeFace(uint8_t* context, Matrix3x3& H, const IplImage* image, const FloatRect& faceRect) {
    const Corners box1 = faceSquare(faceRect);
    const Corners box2 = clockwiseCorners(70, 50, 180, 160);
    CvMat homography = cvMat(3, 3, CV_32FC1, H.data());
    cvGetPerspectiveTransform(box1.data(), box2.data(), &homography);

    const Image imgContext = createImage(contextSide, contextSide, 1);
    cvWarpPerspective(image, imgContext.get(), &homography, CV_INTER_LINEAR | int{CV_WARP_FILL_OUTLIERS},
                      cvScalarAll(0));
    makeContext(context, imgContext.get());
}

void makeContext(uint8_t* context, const IplImage* image) {
    checkOrDie(image == nullptr, "makeContext", "1");
    checkOrDie(image->height != contextSide, "makeContext", "2");
    checkOrDie(image->width != contextSide, "makeContext", "3");
    for (int32_t y = 0; y < contextSide; ++y) {
        std::memcpy(context + y * contextSide, imageRow(image, y), contextSide);
    }
}

void invert3x3(Matrix3x3& out, const Matrix3x3& in) {
    const double a = in[0], b = in[1], c = in[2];
    const double d = in[3], e = in[4], f = in[5];
    const double g = in[6], h = in[7], i = in[8];
    const double adjugate[9] = {
        e * i - f * h,    -(b * i - c * h), b * f - c * e,     //
        -(d * i - f * g), a * i - c * g,    -(a * f - c * d),  //
        d * h - e * g,    -(a * h - b * g), a * e - b * d,
    };
    const float k = toFloat(1 / (a * adjugate[0] + d * adjugate[1] + g * adjugate[2]));
    for (std::size_t n = 0; n < out.size(); ++n) out[n] = toFloat(adjugate[n] * k);
}

void unwarpShape(_sShape& shape, const Matrix3x3& H) {
    Matrix3x3 invH;
    invert3x3(invH, H);
    for (int32_t l = 0; l < landmarkCount; ++l) {
        const double x = shape.landmark(l).x, y = shape.landmark(l).y;
        const float w = toFloat(1 / (invH[6] * x + invH[7] * y + invH[8]));
        shape.setLandmark(l, {toFloat((invH[0] * x + invH[1] * y + invH[2]) * w),
                              toFloat((invH[3] * x + invH[4] * y + invH[5]) * w)});
    }
}

}  // namespace tesmark
