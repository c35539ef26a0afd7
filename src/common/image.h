// An OpenCV image that is released with its scope.
#pragma once

#include <opencv2/core/core_c.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace tesmark {

struct ImageReleaser {
    void operator()(IplImage* image) const { cvReleaseImage(&image); }
};

using Image = std::unique_ptr<IplImage, ImageReleaser>;

// An image of 8 bits a channel whose pixels are not set. Throws what OpenCV throws.
inline Image createImage(int32_t width, int32_t height, int32_t channels) {
    // In two steps, because cvCreateImage loses the header when the pixels cannot be allocated.
    Image image(cvCreateImageHeader(cvSize(width, height), IPL_DEPTH_8U, channels));
    cvCreateData(image.get());
    return image;
}

inline uint8_t* imageRow(const IplImage* image, int32_t y) {
    return reinterpret_cast<uint8_t*>(image->imageData) + std::ptrdiff_t{y} * image->widthStep;
}

}  // namespace tesmark
