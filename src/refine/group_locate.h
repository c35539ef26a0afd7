// The refinement's entry: searches every loaded point of one face and judges whether it is plausible.
#pragma once

#include <cstdint>

#include "refine/geometry.h"
#include "refine/group_shared.h"
#include "refine/group_work.h"

namespace tesmark {

struct _sPointSet {
    _sPoint position[pointCount];
    double support[pointCount];
};

// Takes the face rectangle (x, y, w, h; h is not used) and the estimates in image pixels. On success it
// writes, for each loaded point, the detections near its estimate, its refined position and the detections
// near the vote centre; on a negative status it writes none of them.
int16_t groupLocate(const _sGroupShared* groupShared, _sGroupWork* pWork, const uint8_t* image,
                    int16_t imageWidth, int16_t imageHeight, const int32_t* faceRect,
                    const _sIntPoint* estimates, int32_t* confidence, _sIntPoint* detectedPoints,
                    int32_t* centerCounts);

// The same in the expanded frame, for the face that the record holds. `points` brings the estimates and
// receives their support; `pointsLX` receives the refined positions and theirs.
int32_t groupLocatePoints(const _sGroupShared& groupShared, _sGroupWork* pWork, _sPointSet& points,
                          _sPointSet& pointsLX);

// Grows a square by the margins, which are fractions of its side, and clips the result to the image.
// Gives 0, or statusBadSize when the corners or the side of the result do not fit int32.
int32_t expandFaceRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t imageWidth,
                       int32_t imageHeight, double marginX, double marginY, Rect& clipped, Rect& expanded);

}  // namespace tesmark
