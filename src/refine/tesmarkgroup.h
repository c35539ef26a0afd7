// Searches one point around its estimate, at each of its scales, and votes among the detections.
//
// Three frames are in play:
//   expanded    image pixels from the corner of expandedFaceRect, which may lie outside the image
//   base        the expanded frame at the size that the point's detector expects; for all points but the
//               eyes it is also turned so that the eye line is level
//   normalised  the base frame at one of the point's scales: what normalizedFaceImg shows
#pragma once

#include <cstdint>

#include "refine/geometry.h"
#include "refine/group_shared.h"
#include "refine/group_work.h"

namespace tesmark {

// Copies width x height pixels at (x0, y0) of a packed image into a packed target.
void cropImage(const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight, int32_t x0, int32_t y0,
               uint8_t* target, int32_t width, int32_t height);

// Reverses every row of a packed image in place.
void mirrorImage(uint8_t* image, int32_t width, int32_t height);

// Scans searchWindow of the normalised image, mirrored if the point asks for that. Gives 0, or
// statusBadSize for an empty window.
int32_t detectInSearchWindow(const _sGroupShared& groupShared, _sGroupWork* pWork, int32_t point);

// The two searches fill the record's candidates, in the base frame, from an estimate in the expanded frame.
// They give 0 or a negative status. `eyeDistance` and `angle` describe the eye line in the eyes' base
// frame, which is `eyeRatio` times the expanded frame.
int32_t searchEyeCandidates(const _sGroupShared& groupShared, _sGroupWork* pWork, int32_t point,
                            const _sPoint& estimate);
int32_t searchPointCandidates(const _sGroupShared& groupShared, _sGroupWork* pWork, int32_t point,
                              double eyeDistance, double eyeRatio, double angle, const _sPoint* estimates);

// Search and vote. They give the number of candidates and leave `estimate` in the base frame; or a
// negative status, statusPointNotFound for no candidate, and leave it alone.

// `refined` is in the base frame.
int32_t locateEyePoint(const _sGroupShared& groupShared, _sGroupWork* pWork, int32_t point, _sPoint& estimate,
                       double& countNearEstimate, _sPoint& refined, double& countNearCenter);

// `refined` is in whole pixels of the expanded frame, and the counts are multiplied by both scan steps.
// `estimate` is the point's entry of `estimates`.
int32_t locateFacePoint(const _sGroupShared& groupShared, _sGroupWork* pWork, int32_t point,
                        double eyeDistance, double eyeRatio, double angle, _sPoint& estimate,
                        double& countNearEstimate, _sPoint& refined, double& countNearCenter,
                        const _sPoint* estimates);

}  // namespace tesmark
