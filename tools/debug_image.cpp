/*
 * Moves pixels between packed buffers and OpenCV images, and hands finished images to a window or
 * a file. The copying runs through forEachPair, which walks image and buffer in step; the copy
 * functions differ in the small function they give it. The create functions run such a copy on a
 * fresh image through createWith, and the show and write functions build a temporary image that
 * lasts only for the call. Reading goes the other way: a file is loaded as one grey channel and
 * its size is checked before any byte reaches the caller's buffer.
 */
#include "tools/debug_image.h"

#include <opencv2/highgui/highgui_c.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <filesystem>
#include <opencv2/imgcodecs.hpp>
#include <string>

#include "common/check.h"
#include "common/numbers.h"

namespace tesmark {
namespace {

constexpr int32_t colourChannels = 3;

// Calls visit(pixel, element) with the matching places in an image and in a buffer.
template <class T, class Visit>
void forEachPair(const IplImage* image, int32_t channels, T* data, int32_t elementsPerPixel, int32_t width,
                 int32_t height, Visit visit) {
    // Each row of the image is looked up on its own, because its rows may be padded, while the
    // data pointer simply runs on. With 3 channels, 4 elements per pixel and a width of 10, pixel
    // (2, 1) pairs byte 6 of image row 1 with element 48 of the buffer. A width or height of 0
    // visits nothing.
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x, data += elementsPerPixel) {
            visit(imageRow(image, y) + channels * x, data);
        }
    }
}

void copyColours(IplImage* image, const uint8_t* data, int32_t bytesPerPixel, int32_t width, int32_t height) {
    // Three bytes are copied whatever the buffer's step is, so with 4 bytes per pixel the fourth
    // is passed over.
    forEachPair(image, colourChannels, data, bytesPerPixel, width, height,
                [](uint8_t* pixel, const uint8_t* colour) { std::copy_n(colour, colourChannels, pixel); });
}

template <class T, class ToGrey>
void copyGreys(IplImage* image, const T* data, int32_t width, int32_t height, ToGrey toGrey) {
    // The result of toGrey is cut to a byte here, so it has to lie in 0..255 already. The same
    // byte in all three channels shows as grey.
    forEachPair(image, colourChannels, data, 1, width, height, [&](uint8_t* pixel, const T* value) {
        std::fill_n(pixel, colourChannels, static_cast<uint8_t>(toGrey(*value)));
    });
}

template <class Real>
void copyReals(IplImage* image, const Real* data, int32_t width, int32_t height, Real offset, Real scale,
               int32_t mode) {
    if (mode == scaleToRange) {
        // The limits start the wrong way round, so that the first ordinary value replaces both.
        // This pass only reads the buffer and leaves the pixels alone. The running limit must stay
        // the first argument of std::min and std::max: they return it when a comparison fails, so
        // a NaN does not become a limit.
        Real low = FLT_MAX, high = -FLT_MAX;
        forEachPair(image, colourChannels, data, 1, width, height, [&](uint8_t*, const Real* value) {
            low = std::min(low, *value);
            high = std::max(high, *value);
        });
        offset = -low;
        // The difference is taken in double, since two floats of opposite sign can lie further
        // apart than a float can hold. Values from -2 to 3 give offset 2 and scale 51, so that -2
        // becomes 0, 0 becomes 102 and 3 becomes 255.
        scale = static_cast<Real>(255.0 / (double{high} - low));
    } else if (mode != scaleAsGiven) {
        return;
    }
    // The parameter is a double, so float data is widened before the offset is added, and the
    // result is not rounded to float on the way.
    copyGreys(image, data, width, height,
              [&](double value) { return clampFromZero((value + offset) * scale, 255.0); });
}

template <class Copy, class T, class... Scaling>
Image createWith(Copy copy, const T* data, int32_t width, int32_t height, Scaling... scaling) {
    // The scaling arguments, if there are any, follow the size unchanged, which lets one function
    // serve both the plain and the scaled copies.
    Image image = createImage(width, height, colourChannels);
    // A copy with an unknown scaling mode writes nothing, so without this the picture would show
    // whatever the memory held.
    cvSetZero(image.get());
    copy(image.get(), data, width, height, scaling...);
    return image;
}

cv::Mat loadGrey(const char* fileName, int32_t width, int32_t height) {
    cv::Mat imgGray;
    try {
        imgGray = cv::imread(fileName, cv::IMREAD_GRAYSCALE);
    } catch (const cv::Exception&) {
        // It stays empty, like any other file that cannot be loaded.
    }
    // The test for an empty matrix is needed on its own: such a matrix has 0 rows and 0 columns,
    // and would match a requested size of 0 x 0. The exact match lets the callers walk width x
    // height pixels without further checks.
    checkOrDie(imgGray.empty() || imgGray.rows != height || imgGray.cols != width, "readDataFromImgFile",
               "%s", "");
    return imgGray;
}

bool holdsOneChannelOnly(const char* fileName) {
    std::string extension = std::filesystem::path(fileName).extension().string();
    // Only this copy is lowered, so "A.PGM" counts too. std::tolower is undefined for negative
    // values other than EOF, hence the cast to unsigned char.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".pgm" || extension == ".pbm";
}

// Saves the grey picture that create() gives.
template <class Create>
void saveGrey(const char* fileName, Create create) {
    // The picture is also built inside the try, so an OpenCV failure there is dropped like one
    // during encoding. Exceptions of other types still reach the caller.
    try {
        const Image img = create();
        // The matrix is a view of the image's pixels, so the image must outlive it.
        cv::Mat pixels = cv::cvarrToMat(img.get());
        // All three channels hold the same grey, so taking channel 0 loses nothing.
        if (holdsOneChannelOnly(fileName)) cv::extractChannel(pixels, pixels, 0);
        cv::imwrite(fileName, pixels);
    } catch (const cv::Exception&) {
        // A debugging aid must not end the run that it watches.
    }
}

}  // namespace

void copyBgrDataToImg(IplImage* image, const uint8_t* data, int32_t width, int32_t height) {
    copyColours(image, data, 3, width, height);
}

void copyBgraDataToImg(IplImage* image, const uint8_t* data, int32_t width, int32_t height) {
    copyColours(image, data, 4, width, height);
}

void copyGrayDataToImg(IplImage* image, const uint8_t* data, int32_t width, int32_t height) {
    copyGreys(image, data, width, height, [](uint8_t value) { return value; });
}

void copySignedDataToImg(IplImage* image, const int8_t* data, int32_t width, int32_t height) {
    // The sum is an int and cannot wrap: -128 becomes 0 and 127 becomes 255.
    copyGreys(image, data, width, height, [](int8_t value) { return value + 128; });
}

void copyFloatDataToImg(IplImage* image, const float* data, int32_t width, int32_t height, float offset,
                        float scale, int32_t mode) {
    copyReals(image, data, width, height, offset, scale, mode);
}

void copyDoubleDataToImg(IplImage* image, const double* data, int32_t width, int32_t height, double offset,
                         double scale, int32_t mode) {
    copyReals(image, data, width, height, offset, scale, mode);
}

Image createImgFromBgrData(const uint8_t* data, int32_t width, int32_t height) {
    return createWith(copyBgrDataToImg, data, width, height);
}

Image createImgFromBgraData(const uint8_t* data, int32_t width, int32_t height) {
    return createWith(copyBgraDataToImg, data, width, height);
}

Image createImgFromGrayData(const uint8_t* data, int32_t width, int32_t height) {
    return createWith(copyGrayDataToImg, data, width, height);
}

Image createImgFromSignedData(const int8_t* data, int32_t width, int32_t height) {
    return createWith(copySignedDataToImg, data, width, height);
}

Image createImgFromFloatData(const float* data, int32_t width, int32_t height, float offset, float scale,
                             int32_t mode) {
    return createWith(copyFloatDataToImg, data, width, height, offset, scale, mode);
}

Image createImgFromDoubleData(const double* data, int32_t width, int32_t height, float offset, float scale,
                              int32_t mode) {
    // The float offset and scale widen to the copy's double parameters. With scaleToRange they are
    // replaced by values taken from the data.
    return createWith(copyDoubleDataToImg, data, width, height, offset, scale, mode);
}

void copyImgToBgrData(uint8_t* data, const IplImage* image, int32_t width, int32_t height) {
    forEachPair(image, colourChannels, data, colourChannels, width, height,
                [](const uint8_t* pixel, uint8_t* colour) { std::copy_n(pixel, colourChannels, colour); });
}

void copyImgToGrayData(uint8_t* data, const IplImage* image, int32_t width, int32_t height) {
    // The step is one byte per pixel. An image of three channels would yield the blue, green and
    // red of its first pixels as if they were separate greys.
    forEachPair(image, 1, data, 1, width, height,
                [](const uint8_t* pixel, uint8_t* value) { *value = *pixel; });
}

void copyImgToFloatData(float* data, const IplImage* image, int32_t width, int32_t height, float offset,
                        float scale) {
    // The arithmetic is done in double and narrowed once at the end. With offset -128 and scale
    // 0.5, a pixel of 255 becomes 63.5.
    forEachPair(image, 1, data, 1, width, height, [&](const uint8_t* pixel, float* value) {
        *value = toFloat((*pixel + double{offset}) * scale);
    });
}

void readDataFromImgFile(uint8_t* data, const char* fileName, int32_t width, int32_t height) {
    const cv::Mat imgGray = loadGrey(fileName, width, height);
    // The header borrows the matrix's pixels and owns none, so the matrix has to stay alive until
    // the copy is done.
    const IplImage header = cvIplImage(imgGray);
    copyImgToGrayData(data, &header, width, height);
}

void readDataFromImgFile(float* data, const char* fileName, int32_t width, int32_t height, float offset,
                         float scale) {
    const cv::Mat imgGray = loadGrey(fileName, width, height);
    const IplImage header = cvIplImage(imgGray);
    copyImgToFloatData(data, &header, width, height, offset, scale);
}

void writeFloatDataToImgFile(const char* fileName, const float* data, int32_t width, int32_t height,
                             float offset, float scale, int32_t mode) {
    saveGrey(fileName, [&] { return createImgFromFloatData(data, width, height, offset, scale, mode); });
}

void writeGrayDataToImgFile(const char* fileName, const uint8_t* data, int32_t width, int32_t height) {
    saveGrey(fileName, [&] { return createImgFromGrayData(data, width, height); });
}

void showImg(const char* window, float zoom, const IplImage* image) {
    // A window of this kind can be resized, which the zoom below depends on.
    cvNamedWindow(window, CV_WINDOW_NORMAL);
    cvShowImage(window, image);
    // A NaN zoom fails this test just as a negative one does, and leaves the window's size alone.
    // A zoom of 0.5 turns 640 x 480 into 320 x 240.
    if (zoom >= 0) {
        const CvSize size = cvGetSize(image);  // of the region of interest, if there is one
        cvResizeWindow(window, truncateToInt(size.width * double{zoom}),
                       truncateToInt(size.height * double{zoom}));
    }
}

void showFloatData(const char* window, float zoom, const float* data, int32_t width, int32_t height,
                   float offset, float scale, int32_t mode) {
    // The temporary image lives until showImg has returned. That is long enough, because the
    // window keeps its own copy of the pixels.
    showImg(window, zoom, createImgFromFloatData(data, width, height, offset, scale, mode).get());
}

void showGrayData(const char* window, float zoom, const uint8_t* data, int32_t width, int32_t height) {
    showImg(window, zoom, createImgFromGrayData(data, width, height).get());
}

void showBgrData(const char* window, float zoom, const uint8_t* data, int32_t width, int32_t height) {
    showImg(window, zoom, createImgFromBgrData(data, width, height).get());
}

void showBgraData(const char* window, float zoom, const uint8_t* data, int32_t width, int32_t height) {
    showImg(window, zoom, createImgFromBgraData(data, width, height).get());
}

void showSignedData(const char* window, float zoom, const int8_t* data, int32_t width, int32_t height) {
    showImg(window, zoom, createImgFromSignedData(data, width, height).get());
}

}  // namespace tesmark
