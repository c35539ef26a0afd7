// Marks that tint a blue-green-red image instead of covering it: multiply darkens, screen lightens.
// Colours are truncated to integers, and a result keeps its low eight bits. All is clipped to the image,
// and an image of fewer than three channels is left alone.
#pragma once

#include <opencv2/core/core_c.h>

#include <cstdint>

namespace tesmark {

// Blend two pixels of three bytes, each weighted by its factor. The destination may be `a`.
void blendMultiplyPixel(uint8_t* destination, const uint8_t* a, const uint8_t* b, float fa, float fb);
void blendScreenPixel(uint8_t* destination, const uint8_t* a, const uint8_t* b, float fa, float fb);

// From the first end up to, but without, the second. Ends that are not on one row, or one column, once they
// are clamped to the image print an error and draw nothing.
void drawBlendMultiplyHLine(IplImage* image, CvPoint from, CvPoint to, CvScalar colour);
void drawBlendMultiplyVLine(IplImage* image, CvPoint from, CvPoint to, CvScalar colour);

// The second corner is left out, and so are the image's last column and row.
void drawBlendMultiplyRect(IplImage* image, CvPoint from, CvPoint to, CvScalar colour);
void drawBlendScreenRect(IplImage* image, CvPoint from, CvPoint to, CvScalar colour);
void drawBlendScreenSpan(IplImage* image, int32_t x, int32_t y, int32_t width, int32_t height,
                         CvScalar colour);

// Blends each pixel of an ellipse once. Semi-axes outside 0..1,000,000 draw nothing.
void fillBlendScreenEllipse(IplImage* image, int32_t xc, int32_t yc, int32_t a, int32_t b, CvScalar colour);

// Its upper half, with the centre's row.
void fillBlendScreenEllipseTwin(IplImage* image, int32_t xc, int32_t yc, int32_t a, int32_t b,
                                CvScalar colour);

// Covers one pixel.
void setPixelColor(IplImage* image, CvPoint point, CvScalar colour);

}  // namespace tesmark
