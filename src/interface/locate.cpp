// The two locate exports: estimate a shape, read the points from it, count their support.
#include <algorithm>
#include <cstring>
#include <exception>

#include "common/numbers.h"
#include "estimator/affine.h"
#include "estimator/estimate.h"
#include "interface/blocks.h"
#include "refine/group_locate.h"
#include "tesmark.h"

using namespace tesmark;

namespace {

constexpr uint32_t extensionVersion = 1;
static_assert(sizeof(_sLocateExtension) == 272);

struct GreyImage {
    const uint8_t* pixels;
    int16_t width, height;
};

// A point lies midway between two landmarks, which mostly are the same one.
struct LandmarkPair {
    int32_t first, second;
};

constexpr int32_t noLandmark = -1;

constexpr LandmarkPair pointSources[pointCount] = {
    {5, 5},                    // leftEye
    {8, 8},                    // rightEye
    {14, 14},                  // nose
    {17, 17},                  // mouthLeftCorner
    {18, 18},                  // mouthRightCorner
    {20, 21},                  // mouthCenter
    {4, 4},                    // leftEyeOutterCorner
    {6, 6},                    // leftEyeInnerCorner
    {7, 7},                    // rightEyeInnerCorner
    {9, 9},                    // rightEyeOutterCorner
    {1, 1},                    // leftEyeBrow
    {2, 2},                    // rightEyeBrow
    {noLandmark, noLandmark},  // chin
    {19, 19},                  // mouthUpLip
    {22, 22},                  // mouthDownLip
};

_sPoint midway(FloatPoint a, FloatPoint b) {
    return {(double{a.x} + b.x) / 2, (double{a.y} + b.y) / 2};
}

_sIntPoint toPixel(const _sPoint& p) {
    return {roundHalfUp(p.x), roundHalfUp(p.y)};
}

PointArray pointsOf(const _sShape& shape, uint32_t mask) {
    PointArray points{};
    for (int32_t i = 0; i < pointCount; ++i) {
        const auto [first, second] = pointSources[i];
        if (hasPoint(mask, i) && first != noLandmark) {
            points[i] = toPixel(midway(shape.landmark(first), shape.landmark(second)));
        }
    }
    return points;
}

// Midway between an eye's centre and the middle of its corners, the landmarks on either side of it.
_sIntPoint blendedEye(const _sShape& shape, int32_t eye) {
    const int32_t centre = pointSources[eye].first;
    const _sPoint middle = midway(shape.landmark(centre - 1), shape.landmark(centre + 1));
    return toPixel(midway({toFloat(middle.x), toFloat(middle.y)}, shape.landmark(centre)));
}

const _sEstimatorModel& estimatorOf(const void* shared) {
    return *static_cast<const _sSharedMemory*>(shared)->estimator.load();
}

_sShape findShape(_sLocateWork& record, const _sEstimatorModel& estimator, const GreyImage& image,
                  const int32_t* rect) {
    const FloatRect faceRect = {toFloat(rect[0]), toFloat(rect[1]), toFloat(rect[2]), toFloat(rect[3])};

    // The warp only reads, so it gets the host's own pixels and its cost does not grow with the image.
    IplImage header;
    cvInitImageHeader(&header, cvSize(image.width, image.height), IPL_DEPTH_8U, 1);
    cvSetData(&header, const_cast<uint8_t*>(image.pixels), image.width);

    Matrix3x3 H;
    _sShape shape;
    normalizeFace(record.context, H, &header, faceRect);
    estimateShape(shape, record.context, estimator);
    unwarpShape(shape, H);

    record.faceRect.store(faceRect);
    record.H.store(H);
    record.shape.store(shape);
    return shape;
}

int16_t locate(const void* shared, _sLocateWork& record, const GreyImage& image, const int32_t* faceRect,
               int32_t* pointsOut, int32_t* confidenceOut) {
    const _sGroupShared* const groupShared = loadedPointModels(shared);
    const _sShape shape = findShape(record, estimatorOf(shared), image, faceRect);
    PointArray points = pointsOf(shape, groupShared->mask);
    record.points.store(points);

    PointArray detectedPoints{};
    CountArray confidence{}, centerCounts{};
    const int16_t status =
        groupLocate(groupShared, record.pWork.load(), image.pixels, image.width, image.height, faceRect,
                    points.data(), confidence.data(), detectedPoints.data(), centerCounts.data());
    record.confidence.store(confidence);
    record.detectedPoints.store(detectedPoints);
    record.centerCounts.store(centerCounts);

    // The blends reach the host alone, and only for a face that is accepted.
    if (status == statusOk) {
        for (const int32_t eye : {leftEye, rightEye}) points[eye] = blendedEye(shape, eye);
    }
    std::memcpy(pointsOut, points.data(), sizeof points);
    std::memcpy(confidenceOut, confidence.data(), sizeof confidence);
    return status;
}

_sLocateExtension extensionOf(const _sShape& shape, const _sEstimatorModel& estimator) {
    Affine fit;
    fitAffine(fit, shape.coords, estimator.meanShape.coords, landmarkCount, shapeCoordCount);

    _sLocateExtension extension = {{}, {fit.a, fit.b, fit.c, fit.d, fit.tx, fit.ty}, {}};
    std::copy_n(shape.coords, shapeCoordCount, extension.shape);
    for (int32_t k = 0; k < boxCornerCount; ++k) {
        setPointAt(extension.box, k, fit.map(pointAt(estimator.boxPoints, k)));
    }
    return extension;
}

}  // namespace

int16_t TESMARK_CALL QRAV3_LX_TesmarkLocate(const void* shared, void* work, const uint8_t* image,
                                            int16_t imageWidth, int16_t imageHeight, const int32_t* faceRect,
                                            int32_t* points, int32_t* confidence) {
    if (!loadedPointModels(shared)) return statusBadShared;
    if (!work) return statusBadWork;
    if (!image) return statusBadImage;
    if (imageWidth < 1 || imageHeight < 1 || !faceRect || faceRect[2] < 1 || faceRect[3] < 1) {
        return statusBadSize;
    }
    if (!points || !confidence) return statusBadBuffer;

    try {
        return locate(shared, *static_cast<_sLocateWork*>(work), {image, imageWidth, imageHeight}, faceRect,
                      points, confidence);
    } catch (const std::exception&) {
        return statusBadSize;  // OpenCV has refused the image, or the heap is exhausted
    }
}

int16_t TESMARK_CALL QRAV3_LX_TesmarkLocateEx(const void* shared, void* work, const uint8_t* image,
                                              int16_t imageWidth, int16_t imageHeight,
                                              const int32_t* faceRect, int32_t* points, int32_t* confidence,
                                              uint32_t* extVersion, uint32_t* extSize, float* ext) {
    const int16_t status =
        QRAV3_LX_TesmarkLocate(shared, work, image, imageWidth, imageHeight, faceRect, points, confidence);
    if (status < 0) return status;

    if (extVersion) *extVersion = extensionVersion;
    if (extSize) *extSize = sizeof(_sLocateExtension);
    if (ext) {
        const _sShape shape = static_cast<const _sLocateWork*>(work)->shape.load();
        const _sLocateExtension extension = extensionOf(shape, estimatorOf(shared));
        std::memcpy(ext, &extension, sizeof extension);
    }
    return statusOk;
}
