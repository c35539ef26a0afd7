#include "refine/group_locate.h"

#include <algorithm>
#include <cmath>

#include "common/numbers.h"
#include "refine/rotated_crop.h"
#include "refine/tesmarkgroup.h"

namespace tesmark {
namespace {

constexpr double maxTiltDegrees = 60;
constexpr double coarsePi = 3.14;  // hosts may rely on where it puts the limit, at 59.97 true degrees

constexpr uint32_t cornersMask = 1u << mouthLeftCorner | 1u << mouthRightCorner | 1u << leftEyeOutterCorner |
                                 1u << leftEyeInnerCorner | 1u << rightEyeInnerCorner |
                                 1u << rightEyeOutterCorner;

bool fitsInt32(int64_t value) {
    return value >= INT32_MIN && value <= INT32_MAX;
}

// Grows the pixels first..last by a fraction of their number at both ends, unless that overflows.
bool expandSpan(int32_t& first, int32_t& last, double margin) {
    const int64_t size = int64_t{last} - first + 1;
    const int64_t growth = truncateToInt(static_cast<double>(size) * margin);
    if (!fitsInt32(first - growth) || !fitsInt32(last + growth) || !fitsInt32(size + 2 * growth)) {
        return false;
    }
    first = static_cast<int32_t>(first - growth);
    last = static_cast<int32_t>(last + growth);
    return true;
}

// Fills in the record's face regions. False when they overflow or miss the image.
bool placeFace(_sGroupWork* pWork, const int32_t* faceRect, const _sPointParam& param) {
    const int32_t x = faceRect[0], y = faceRect[1], side = faceRect[2];
    if (side < 1 || !fitsInt32(int64_t{std::max(x, y)} + side - 1)) return false;
    const Rect face = pWork->faceRect = {x, y, x + (side - 1), y + (side - 1)};
    pWork->faceWidth = pWork->faceHeight = side;

    Rect& clipped = pWork->expandedFaceRectClip;
    Rect& expanded = pWork->expandedFaceRect;
    const int32_t status =
        expandFaceRect(face.x0, face.y0, face.x1, face.y1, pWork->imageWidth, pWork->imageHeight,
                       param.marginX, param.marginY, clipped, expanded);
    if (status < 0 || clipped.isEmpty()) return false;
    pWork->expandedFaceWidth = expanded.width();
    pWork->expandedFaceHeight = expanded.height();
    pWork->expandedFaceWidthClip = clipped.width();
    pWork->expandedFaceHeightClip = clipped.height();
    return true;
}

_sIntPoint toImagePixel(const _sGroupWork* pWork, _sPoint p) {
    if (!p.isAbsent()) p = {p.x + pWork->expandedFaceRect.x0, p.y + pWork->expandedFaceRect.y0};
    return {std::clamp(truncateToInt(p.x), 0, pWork->imageWidth - 1),
            std::clamp(truncateToInt(p.y), 0, pWork->imageHeight - 1)};
}

// From the left eye's estimate to the right eye's, in their base frame.
struct EyeLine {
    float length;
    float angle;  // in radians; positive when the right eye is the lower
};

int32_t measureEyeLine(const _sPoint& left, const _sPoint& right, EyeLine& line) {
    const double dx = right.x - left.x, dy = right.y - left.y;
    const float squaredLength = toFloat(dx * dx + dy * dy);
    if (squaredLength < minEyeDistance * minEyeDistance) return statusEyesTooClose;

    line.length = std::sqrt(squaredLength);
    // For eyes straight above each other the roundings can take the sine past 1.
    const double sine = std::clamp(toFloat(dy) / line.length, -1.0f, 1.0f);
    line.angle = toFloat(std::asin(sine));
    return std::fabs(line.angle * 180.0 / coarsePi) > maxTiltDegrees ? statusFaceTilted : statusOk;
}

}  // namespace

int16_t groupLocate(const _sGroupShared* groupShared, _sGroupWork* pWork, const uint8_t* image,
                    int16_t imageWidth, int16_t imageHeight, const int32_t* faceRect,
                    const _sIntPoint* estimates, int32_t* confidence, _sIntPoint* detectedPoints,
                    int32_t* centerCounts) {
    if (!groupShared) return statusBadShared;
    if (!pWork || !groupWorkSuffices(*groupShared, pWork)) return statusBadWork;
    if (!image) return statusBadImage;

    pWork->image = image;
    pWork->imageWidth = imageWidth;
    pWork->imageHeight = imageHeight;
    if (!placeFace(pWork, faceRect, groupShared->param[leftEye])) return statusBadSize;

    _sPointSet points{}, pointsLX;
    const double originX = pWork->expandedFaceRect.x0, originY = pWork->expandedFaceRect.y0;
    for (int32_t i = 0; i < pointCount; ++i) {
        if (hasPoint(groupShared->mask, i)) {
            points.position[i] = {estimates[i].x - originX, estimates[i].y - originY};
        }
    }

    const int32_t status = groupLocatePoints(*groupShared, pWork, points, pointsLX);
    if (status < 0) return static_cast<int16_t>(status);

    for (int32_t i = 0; i < pointCount; ++i) {
        if (!hasPoint(groupShared->mask, i)) continue;
        detectedPoints[i] = toImagePixel(pWork, pointsLX.position[i]);
        centerCounts[i] = truncateToInt(pointsLX.support[i]);
        confidence[i] = truncateToInt(points.support[i]);
    }
    return statusOk;
}

int32_t groupLocatePoints(const _sGroupShared& groupShared, _sGroupWork* pWork, _sPointSet& points,
                          _sPointSet& pointsLX) {
    std::fill_n(points.support, pointCount, 0.0);
    pointsLX = {};

    for (const int32_t eye : {leftEye, rightEye}) {
        const int32_t status =
            locateEyePoint(groupShared, pWork, eye, points.position[eye], points.support[eye],
                           pointsLX.position[eye], pointsLX.support[eye]);
        if (status < 0) return status;
    }

    EyeLine eyeLine{};
    const int32_t verdict = measureEyeLine(points.position[leftEye], points.position[rightEye], eyeLine);
    if (verdict < 0) return verdict;

    const double faceSize = groupShared.normalizedFaceSize, expandedWidth = pWork->expandedFaceWidth;
    const float eyeRatio = toFloat(faceSize / expandedWidth);
    for (int32_t i = nose; i < pointCount; ++i) {
        if (!hasPoint(groupShared.mask & ~pWork->skipMask, i)) continue;
        _sPoint& refined = pointsLX.position[i];
        const int32_t status = locateFacePoint(groupShared, pWork, i, eyeLine.length, eyeRatio, eyeLine.angle,
                                               points.position[i], points.support[i], refined,
                                               pointsLX.support[i], points.position);
        // The chin is searched at the image's corner, for want of an estimate; missing it says nothing.
        if (i == chin && status == statusPointNotFound) continue;
        if (status < 0) return status;
        if (hasPoint(cornersMask, i) && (refined.x < 0 || refined.y < 0)) return statusCornerOutside;
    }

    const float eyeSpanRatio = toFloat((faceSize - 1) / (expandedWidth - 1));
    for (const int32_t eye : {leftEye, rightEye}) {
        pointsLX.position[eye] = magnifyPoint(pointsLX.position[eye], eyeSpanRatio);
    }
    return statusOk;
}

int32_t expandFaceRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t imageWidth,
                       int32_t imageHeight, double marginX, double marginY, Rect& clipped, Rect& expanded) {
    if (!expandSpan(x0, x1, marginX) || !expandSpan(y0, y1, marginY)) return statusBadSize;
    expanded = {x0, y0, x1, y1};
    clipped = intersection(expanded, wholeImage(imageWidth, imageHeight));
    return statusOk;
}

}  // namespace tesmark
