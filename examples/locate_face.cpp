// Locates one face in an image file, prints its points and saves a picture of its shape.
#include <tesmark.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/draw_shape.h"

namespace {

constexpr uint32_t allPoints = 0x7FFF;
constexpr const char* pointNames[] = {"leftEye",
                                      "rightEye",
                                      "nose",
                                      "mouthLeftCorner",
                                      "mouthRightCorner",
                                      "mouthCenter",
                                      "leftEyeOutterCorner",
                                      "leftEyeInnerCorner",
                                      "rightEyeInnerCorner",
                                      "rightEyeOutterCorner",
                                      "leftEyeBrow",
                                      "rightEyeBrow",
                                      "chin",
                                      "mouthUpLip",
                                      "mouthDownLip"};
constexpr std::size_t pointCount = std::size(pointNames);

struct Face {
    int32_t points[2 * pointCount];
    int32_t confidence[pointCount];
    _sLocateExtension extension;
};

const char* describe(int16_t status) {
    switch (status) {
        case statusBadModel:
            return "the model folder's estimator file is missing or damaged";
        case statusBadShared:
            return "one of the model folder's point models is missing or damaged";
        case statusEyesTooClose:
            return "no plausible face: the eyes are too close together";
        case statusFaceTilted:
            return "no plausible face: it is tilted by more than 60 degrees";
        case statusCornerOutside:
            return "no plausible face: a mouth or eye corner lies outside it";
        case statusPointNotFound:
            return "no plausible face: one of its points cannot be detected";
        case statusBadSize:
            return "the rectangle is empty or misses the image, or one of them is too large";
        default:
            return "the library was called with a bad argument";
    }
}

void require(bool holds, const std::string& complaint) {
    if (!holds) throw std::runtime_error(complaint);
}

void requireOk(int16_t status) {
    require(status == statusOk, describe(status) + (" (status " + std::to_string(status) + ")"));
}

int32_t parseInteger(const std::string& text) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    require(error == std::errc() && *end == '\0', "'" + text + "' is not a whole number of pixels");
    return value;
}

Face locate(const std::string& modelFolder, const cv::Mat& image, const int32_t* faceRect) {
    std::vector<uint8_t> shared(QRAV3_LX_GetSharedMemorySizeEx(modelFolder.c_str(), allPoints));
    require(!shared.empty(), "'" + modelFolder + "' is not a model folder with all fifteen points");
    requireOk(QRAV3_LX_InitSharedMemoryEx(shared.data(), modelFolder.c_str(), allPoints));
    std::vector<uint8_t> work(QRAV3_LX_GetWorkMemorySize(shared.data()));
    requireOk(QRAV3_LX_InitWorkMemory(shared.data(), work.data()));

    Face face;
    float ext[sizeof face.extension / sizeof(float)];
    requireOk(QRAV3_LX_TesmarkLocateEx(shared.data(), work.data(), image.data,
                                       static_cast<int16_t>(image.cols), static_cast<int16_t>(image.rows),
                                       faceRect, face.points, face.confidence, nullptr, nullptr, ext));
    std::memcpy(&face.extension, ext, sizeof ext);
    return face;
}

void print(const Face& face) {
    std::printf("%-21s %5s %5s %8s\n", "point", "x", "y", "support");
    for (std::size_t i = 0; i < pointCount; ++i) {
        std::printf("%-21s %5d %5d %8d\n", pointNames[i], face.points[2 * i], face.points[2 * i + 1],
                    face.confidence[i]);
    }
}

void savePicture(const std::string& fileName, const cv::Mat& image, const _sLocateExtension& extension) {
    cv::Mat picture;
    cv::cvtColor(image, picture, cv::COLOR_GRAY2BGR);
    IplImage canvas = cvIplImage(picture);
    tesmark::drawModelBox(&canvas, tesmark::identityTransform, extension.box, cvScalarAll(255));
    tesmark::drawShape(&canvas, extension.shape, 2, tesmark::landmarkCount);
    require(cv::haveImageWriter(fileName) && cv::imwrite(fileName, picture),
            "cannot save the picture '" + fileName + "'");
}

}  // namespace

int main(int argc, char** argv) try {
    if (argc != 8) {
        std::fprintf(stderr, "usage: locate_face MODEL_FOLDER IMAGE X Y WIDTH HEIGHT PICTURE\n");
        return 2;
    }
    const std::string modelFolder = argv[1], imageFile = argv[2], pictureFile = argv[7];
    const int32_t faceRect[] = {parseInteger(argv[3]), parseInteger(argv[4]), parseInteger(argv[5]),
                                parseInteger(argv[6])};

    const cv::Mat image = cv::imread(imageFile, cv::IMREAD_GRAYSCALE);
    require(!image.empty(), "cannot read the image '" + imageFile + "'");
    require(image.cols <= INT16_MAX && image.rows <= INT16_MAX, "the image is too large");

    const Face face = locate(modelFolder, image, faceRect);
    print(face);
    savePicture(pictureFile, image, face.extension);
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "locate_face: %s\n", error.what());
    return 1;
}
