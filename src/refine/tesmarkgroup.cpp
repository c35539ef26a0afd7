#include "refine/tesmarkgroup.h"

#include <algorithm>
#include <cmath>

#include "common/check.h"
#include "common/numbers.h"
#include "refine/flldetector.h"
#include "refine/resize.h"
#include "refine/rotated_crop.h"
#include "refine/vote.h"

namespace tesmark {
namespace {

// The expanded face at some size, and the part of it that comes from inside the image.
struct Frame {
    int32_t width, height;
    int32_t offX, offY;
    int32_t partWidth, partHeight;

    // Every figure is truncated on its own, so a frame's size depends on the steps that led to it.
    Frame scaledBy(double factor) const {
        const auto scaled = [factor](int32_t value) { return truncateToInt(value * factor); };
        return {scaled(width), scaled(height),    scaled(offX),
                scaled(offY),  scaled(partWidth), scaled(partHeight)};
    }
};

Frame expandedFrame(const _sGroupWork* pWork) {
    return {pWork->expandedFaceWidth,
            pWork->expandedFaceHeight,
            pWork->expandedFaceRectClip.x0 - pWork->expandedFaceRect.x0,
            pWork->expandedFaceRectClip.y0 - pWork->expandedFaceRect.y0,
            pWork->expandedFaceWidthClip,
            pWork->expandedFaceHeightClip};
}

double eyeBaseRatio(const _sGroupShared& groupShared, const _sGroupWork* pWork) {
    return static_cast<double>(groupShared.normalizedFaceSize) / pWork->expandedFaceWidth;
}

double pointBaseRatio(const _sPointParam& param, double eyeDistance, double eyeRatio) {
    return param.eyeDistance * eyeRatio / eyeDistance;
}

const uint8_t* clippedFacePixels(const _sGroupWork* pWork) {
    return pWork->image + pWork->expandedFaceRectClip.y0 * pWork->imageWidth + pWork->expandedFaceRectClip.x0;
}

// Turns a point of the expanded frame about the centre that the crop is turned about.
_sPoint turn(const Frame& expanded, const _sPoint& p, double angle) {
    if (p.isAbsent()) return p;
    const _sPoint centre = {expanded.offX + middleOf(expanded.partWidth),
                            expanded.offY + middleOf(expanded.partHeight)};
    const double u = p.x - centre.x, v = p.y - centre.y;
    return {(std::cos(angle) * u - std::sin(angle) * v) + centre.x,
            (std::sin(angle) * u + std::cos(angle) * v) + centre.y};
}

// Carries a point from one frame to another of a different size, centre onto centre.
_sPoint rescale(const _sPoint& p, const Frame& from, const Frame& to) {
    return rotateScalePoint(p, 0, to.partWidth, to.partHeight, to.width, from.partWidth, from.partHeight,
                            from.width);
}

// Makes one scale of the base frame the record's normalised frame.
Frame enterScale(_sGroupWork* pWork, const Frame& base, double scale) {
    Frame frame = base.scaledBy(scale);
    frame.partWidth = std::min(frame.partWidth, frame.width - frame.offX);
    frame.partHeight = std::min(frame.partHeight, frame.height - frame.offY);
    pWork->normalizedFaceImgWidth = frame.width;
    pWork->normalizedFaceImgHeight = frame.height;

    const int32_t normalizedFaceImgWidthClip = frame.partWidth;
    const int32_t normalizedFaceImgHeightClip = frame.partHeight;
    TESMARK_ASSERT(( normalizedFaceImgWidthClip <= pWork->normalizedFaceImgMaxWidth ) && ( normalizedFaceImgHeightClip <= pWork->normalizedFaceImgMaxHeight ));
    return frame;
}

// The window may take in one black column and row past the part. Support counts depend on that.
Rect searchWindowAround(const _sGroupWork* pWork, int32_t point, const Frame& frame,
                        const _sPoint& searchCenter) {
    Rect region{};
    computeSearchRegion(point, frame.width, frame.height, searchCenter.x, searchCenter.y,
                        pWork->eyeWindowMode, region);
    return intersection(
        region, {frame.offX, frame.offY, frame.offX + frame.partWidth, frame.offY + frame.partHeight});
}

// Carries the last scan's detections from its window into the normalised frame, then into the base frame.
void appendDetections(_sGroupWork* pWork, const Frame& frame, const Frame& base, bool mirrored) {
    const Rect& window = pWork->searchWindow;
    const double qx = (frame.width - 1.0) / (base.width - 1.0);
    const double qy = (frame.height - 1.0) / (base.height - 1.0);
    for (int32_t i = 0; i < pWork->normalizedCandidatesNum; ++i) {
        _sPoint& detection = pWork->normalizedCandidates[i];
        detection = {mirrored ? window.x1 - detection.x : window.x0 + detection.x, window.y0 + detection.y};

        TESMARK_ASSERT(pWork->candidatesNum < pWork->candidatesSize);
        pWork->candidates[pWork->candidatesNum] = {detection.x / qx, detection.y / qy};
        pWork->candidatesScore[pWork->candidatesNum++] = pWork->normalizedCandidatesScore[i];
    }
}

// The search that all points share. They differ in centerIn(frame), where the estimate lies in a
// normalised frame, and in resample(frame, part, wanted), which draws some of that frame's part.
template <class CenterIn, class Resample>
int32_t searchScales(const _sGroupShared& groupShared, _sGroupWork* pWork, int32_t point, const Frame& base,
                     CenterIn centerIn, Resample resample) {
    const _sPointParam& param = groupShared.param[point];
    pWork->candidatesNum = 0;
    for (int32_t s = 0; s < param.numScales; ++s) {
        const Frame frame = enterScale(pWork, base, param.scales[s]);
        const Rect window = pWork->searchWindow = searchWindowAround(pWork, point, frame, centerIn(frame));
        if (window.x1 <= window.x0 || window.y1 <= window.y0) continue;

        // The scan reads nothing but the window, so the rest of the frame is never drawn.
        uint8_t* const image = pWork->normalizedFaceImg;
        std::fill_n(image + window.y0 * frame.width, window.height() * frame.width, uint8_t{0});
        resample(frame, image + frame.offY * frame.width + frame.offX,
                 window.relativeTo(frame.offX, frame.offY));

        pWork->normalizedCandidatesNum = 0;
        if (const int32_t status = detectInSearchWindow(groupShared, pWork, point); status < 0) return status;
        appendDetections(pWork, frame, base, param.mirror);
    }
    return statusOk;
}

int32_t reportNotFound(_sPoint& refined, double& countNearCenter) {
    refined = {0, 0};
    countNearCenter = 0;
    return statusPointNotFound;
}

}  // namespace

void cropImage(const uint8_t* source, int32_t sourceWidth, int32_t /*sourceHeight*/, int32_t x0, int32_t y0,
               uint8_t* target, int32_t width, int32_t height) {
    for (int32_t y = 0; y < height; ++y) {
        std::copy_n(source + (y0 + y) * sourceWidth + x0, width, target + y * width);
    }
}

void mirrorImage(uint8_t* image, int32_t width, int32_t height) {
    for (int32_t y = 0; y < height; ++y, image += width) std::reverse(image, image + width);
}

int32_t detectInSearchWindow(const _sGroupShared& groupShared, _sGroupWork* pWork, int32_t point) {
    const Rect& window = pWork->searchWindow;
    pWork->ROIDataWidth = window.width();
    pWork->ROIDataHeight = window.height();
    if (window.isEmpty()) return statusBadSize;

    TESMARK_ASSERT(( pWork->ROIDataWidth * pWork->ROIDataHeight ) <= ( pWork->ROIDataMaxWidth * pWork->ROIDataMaxHeight ));
    cropImage(pWork->normalizedFaceImg, pWork->normalizedFaceImgWidth, pWork->normalizedFaceImgHeight,
              window.x0, window.y0, pWork->ROIData, pWork->ROIDataWidth, pWork->ROIDataHeight);
    if (groupShared.param[point].mirror) {
        mirrorImage(pWork->ROIData, pWork->ROIDataWidth, pWork->ROIDataHeight);
    }
    return scanWindows(groupShared.cascade[point], pWork, point);
}

int32_t searchEyeCandidates(const _sGroupShared& groupShared, _sGroupWork* pWork, int32_t point,
                            const _sPoint& estimate) {
    const Frame expanded = expandedFrame(pWork);
    const auto centerIn = [&](const Frame& frame) {
        const auto wholePixel = [](double coordinate, int32_t to, int32_t from) -> double {
            return roundHalfUp(double{toFloat(coordinate)} * to / from);
        };
        return _sPoint{wholePixel(estimate.x, frame.width, expanded.width),
                       wholePixel(estimate.y, frame.height, expanded.height)};
    };
    const auto resample = [&](const Frame& frame, uint8_t* part, const Rect& wanted) {
        resizeRegionBilinear(clippedFacePixels(pWork), pWork->imageWidth, expanded.partWidth,
                             expanded.partHeight, expanded.width, expanded.height, part, frame.partWidth,
                             frame.partHeight, frame.width, frame.height, wanted);
    };
    const Frame base = expanded.scaledBy(eyeBaseRatio(groupShared, pWork));
    return searchScales(groupShared, pWork, point, base, centerIn, resample);
}

int32_t searchPointCandidates(const _sGroupShared& groupShared, _sGroupWork* pWork, int32_t point,
                              double eyeDistance, double eyeRatio, double angle, const _sPoint* estimates) {
    const Frame expanded = expandedFrame(pWork);
    const _sPoint upright = turn(expanded, estimates[point], -angle);  // the crop shows the face turned back
    const auto centerIn = [&](const Frame& frame) { return rescale(upright, expanded, frame); };
    const auto resample = [&](const Frame& frame, uint8_t* part, const Rect& wanted) {
        cropRotated(clippedFacePixels(pWork), pWork->imageWidth, expanded.partWidth, expanded.partHeight,
                    expanded.width, toFloat(angle), part, frame.partWidth, frame.partHeight, frame.width,
                    wanted);
    };
    const Frame base = expanded.scaledBy(pointBaseRatio(groupShared.param[point], eyeDistance, eyeRatio));
    return searchScales(groupShared, pWork, point, base, centerIn, resample);
}

int32_t locateEyePoint(const _sGroupShared& groupShared, _sGroupWork* pWork, int32_t point, _sPoint& estimate,
                       double& countNearEstimate, _sPoint& refined, double& countNearCenter) {
    if (const int32_t status = searchEyeCandidates(groupShared, pWork, point, estimate); status < 0) {
        return status;
    }
    if (pWork->candidatesNum == 0) return reportNotFound(refined, countNearCenter);

    const double ratio = eyeBaseRatio(groupShared, pWork);
    const Frame base = expandedFrame(pWork).scaledBy(ratio);
    estimate = {estimate.x * ratio, estimate.y * ratio};
    selectCandidate(pWork, base.width, base.height, groupShared.param[point].neighborRadius, estimate,
                    countNearEstimate, refined, countNearCenter);
    return pWork->candidatesNum;
}

int32_t locateFacePoint(const _sGroupShared& groupShared, _sGroupWork* pWork, int32_t point,
                        double eyeDistance, double eyeRatio, double angle, _sPoint& estimate,
                        double& countNearEstimate, _sPoint& refined, double& countNearCenter,
                        const _sPoint* estimates) {
    const int32_t status =
        searchPointCandidates(groupShared, pWork, point, eyeDistance, eyeRatio, angle, estimates);
    if (status < 0) return status;
    if (pWork->candidatesNum == 0) return reportNotFound(refined, countNearCenter);

    const _sPointParam& param = groupShared.param[point];
    const double ratio = pointBaseRatio(param, eyeDistance, eyeRatio);
    const Frame expanded = expandedFrame(pWork), base = expanded.scaledBy(ratio);
    const _sPoint upright = turn(expanded, estimate, -angle);
    estimate = {upright.x * ratio, upright.y * ratio};
    selectCandidate(pWork, base.width, base.height, param.neighborRadius, estimate, countNearEstimate,
                    refined, countNearCenter);

    // Each window stands for all those that the steps passed over.
    const _sIntPoint step = usableScanStep(pWork, point);
    countNearEstimate = step.x * countNearEstimate * step.y;
    countNearCenter = step.x * countNearCenter * step.y;

    const _sPoint found = turn(expanded, rescale(refined, base, expanded), angle);
    refined.x = roundHalfUp(found.x);
    refined.y = roundHalfUp(found.y);
    return pWork->candidatesNum;
}

}  // namespace tesmark
