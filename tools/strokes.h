// What the marks that OpenCV draws have in common. Not part of the tools' interface.
#pragma once

#include <opencv2/imgproc/imgproc_c.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <opencv2/core.hpp>

#include "common/numbers.h"

namespace tesmark::strokes {

constexpr int connected8 = 8;  // the line type without anti-aliasing

inline CvScalar black() {
    return cvScalarAll(0);
}

// Truncates toward zero. Throws, as OpenCV does for what it cannot draw, unless the point is finite.
inline CvPoint pixelAt(double x, double y) {
    CV_Assert(std::isfinite(x) && std::isfinite(y));
    return cvPoint(truncateToInt(x), truncateToInt(y));
}

// Draws a mark, or gives up at the first thing that is refused. So that a refused mark leaves no trace,
// `draw` must have met every possible refusal before it changes a pixel.
template <class Draw>
void drawUnlessRefused(Draw draw) {
    try {
        draw();
    } catch (const cv::Exception&) {
    }
}

inline void drawClosedOutline(IplImage* image, const std::array<CvPoint, 4>& corners, CvScalar colour,
                              int thickness) {
    for (std::size_t i = 0; i < corners.size(); ++i) {
        cvLine(image, corners[i], corners[(i + 1) % corners.size()], colour, thickness, connected8, 0);
    }
}

}  // namespace tesmark::strokes
