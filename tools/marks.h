// Lines, circles, arrows and text on a blue-green-red image, clipped to it.
//
// Angles are in degrees, from +x toward +y, that is clockwise on the screen. Real coordinates are truncated
// toward zero. A mark that cannot be drawn (a line thinner than 1, a negative radius, a text scale of 0, a
// coordinate that is not finite) draws nothing at all.
#pragma once

#include <opencv2/core/core_c.h>

#include <cstdint>

#include "common/platform.h"

namespace tesmark {

// These show on any background: they lie on a black copy that is one pixel thicker.
void drawOutlinedLine(IplImage* image, CvPoint from, CvPoint to, CvScalar colour, int32_t thickness);
void drawOutlinedRect(IplImage* image, CvPoint from, CvPoint to, CvScalar colour, int32_t thickness);

// A thickness of 0 or less gives a filled disc with a rim, which the first form draws in grey.
void drawOutlinedCircle(IplImage* image, CvPoint centre, int32_t radius, CvScalar colour, int32_t thickness);
void drawCircleWithOutline(IplImage* image, CvPoint centre, int32_t radius, CvScalar colour, CvScalar outline,
                           int32_t thickness);

void drawCross(IplImage* image, CvPoint centre, int32_t halfSize, CvScalar colour, int32_t thickness);
void drawRectAround(IplImage* image, CvPoint centre, int32_t halfWidth, int32_t halfHeight, CvScalar colour,
                    int32_t thickness);
void drawRotatedRect(IplImage* image, CvPoint centre, int32_t halfWidth, int32_t halfHeight, int32_t angle,
                     CvScalar colour, int32_t thickness);

// Four corners as (x, y) pairs.
void fillQuad(IplImage* image, const float corners[8], CvScalar colour);

float degToRad(float degrees);

// The head is a filled triangle, a quarter of the shaft long unless its length is given. There is none
// unless its half-angle is above 0.
void drawArrow(IplImage* image, CvPoint tail, CvPoint tip, CvScalar colour, int32_t thickness,
               float halfAngle);
void drawArrowWithHead(IplImage* image, CvPoint tail, CvPoint tip, CvScalar colour, int32_t thickness,
                       float halfAngle, float headLength);
void drawArrowByAngle(IplImage* image, CvPoint tail, float length, float direction, CvScalar colour,
                      int32_t thickness, float halfAngle);

// The text is cut at 511 characters. The last two forms lay it on a copy that is three times as thick, in
// grey or in the outline's colour.
void drawText(IplImage* image, CvPoint origin, CvScalar colour, int32_t thickness, float scale,
              const char* format, ...) TESMARK_PRINTF(6, 7);
void drawTextShadowed(IplImage* image, CvPoint origin, CvScalar colour, int32_t thickness, float scale,
                      const char* format, ...) TESMARK_PRINTF(6, 7);
void drawTextOutlined(IplImage* image, CvPoint origin, CvScalar colour, CvScalar outline, int32_t thickness,
                      float scale, const char* format, ...) TESMARK_PRINTF(7, 8);

}  // namespace tesmark
