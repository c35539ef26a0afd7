// Turns buffers into pictures to look at or to save, and pictures back into buffers.
//
// Buffers are packed, row by row, and hold width x height pixels; an image must be at least as large.
// Images have three channels of eight bits (blue, green, red) unless said otherwise.
#pragma once

#include <cstdint>

#include "common/image.h"

namespace tesmark {

// How real values become grey levels, truncated and limited to 0..255. Any other mode writes no pixel.
enum ScalingMode : int32_t {
    scaleAsGiven = 0,  // (value + offset) * scale
    scaleToRange = 1,  // the smallest value becomes 0 and the largest 255
};

void copyBgrDataToImg(IplImage* image, const uint8_t* data, int32_t width, int32_t height);
void copyBgraDataToImg(IplImage* image, const uint8_t* data, int32_t width, int32_t height);
void copyGrayDataToImg(IplImage* image, const uint8_t* data, int32_t width, int32_t height);
void copySignedDataToImg(IplImage* image, const int8_t* data, int32_t width,
                         int32_t height);  // 0 becomes 128
void copyFloatDataToImg(IplImage* image, const float* data, int32_t width, int32_t height, float offset,
                        float scale, int32_t mode);
void copyDoubleDataToImg(IplImage* image, const double* data, int32_t width, int32_t height, double offset,
                         double scale, int32_t mode);

// The same into a new image, which starts black.
Image createImgFromBgrData(const uint8_t* data, int32_t width, int32_t height);
Image createImgFromBgraData(const uint8_t* data, int32_t width, int32_t height);
Image createImgFromGrayData(const uint8_t* data, int32_t width, int32_t height);
Image createImgFromSignedData(const int8_t* data, int32_t width, int32_t height);
Image createImgFromFloatData(const float* data, int32_t width, int32_t height, float offset, float scale,
                             int32_t mode);
Image createImgFromDoubleData(const double* data, int32_t width, int32_t height, float offset, float scale,
                              int32_t mode);

void copyImgToBgrData(uint8_t* data, const IplImage* image, int32_t width, int32_t height);

// From an image of one channel. A float is (pixel + offset) * scale.
void copyImgToGrayData(uint8_t* data, const IplImage* image, int32_t width, int32_t height);
void copyImgToFloatData(float* data, const IplImage* image, int32_t width, int32_t height, float offset,
                        float scale);

// Load a file as grey. One that cannot be loaded or has another size ends the process.
void readDataFromImgFile(uint8_t* data, const char* fileName, int32_t width, int32_t height);
void readDataFromImgFile(float* data, const char* fileName, int32_t width, int32_t height, float offset,
                         float scale);

// The name's extension chooses the format. A failure is not reported.
void writeFloatDataToImgFile(const char* fileName, const float* data, int32_t width, int32_t height,
                             float offset, float scale, int32_t mode);
void writeGrayDataToImgFile(const char* fileName, const uint8_t* data, int32_t width, int32_t height);

// Show a picture in the window of that name, sized by the zoom unless that is negative. They need a
// display, and the window is painted once the caller lets OpenCV handle events (cvWaitKey).
void showImg(const char* window, float zoom, const IplImage* image);
void showFloatData(const char* window, float zoom, const float* data, int32_t width, int32_t height,
                   float offset, float scale, int32_t mode);
void showGrayData(const char* window, float zoom, const uint8_t* data, int32_t width, int32_t height);
void showBgrData(const char* window, float zoom, const uint8_t* data, int32_t width, int32_t height);
void showBgraData(const char* window, float zoom, const uint8_t* data, int32_t width, int32_t height);
void showSignedData(const char* window, float zoom, const int8_t* data, int32_t width, int32_t height);

}  // namespace tesmark
