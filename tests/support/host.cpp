#include "support/host.h"

#include <cstring>
#include <stdexcept>

namespace tesmark::support {

bool Answer::operator==(const Answer& other) const {
    return status == other.status && points == other.points && confidence == other.confidence &&
           std::memcmp(&extension, &other.extension, sizeof extension) == 0;
}

Block loadModels(const std::string& folder, uint32_t mask, std::size_t skew, uint8_t garbage) {
    const uint32_t size = QRAV3_LX_GetSharedMemorySizeEx(folder.c_str(), mask);
    Block shared(size, skew, garbage);
    if (size == 0 || QRAV3_LX_InitSharedMemoryEx(shared.data(), folder.c_str(), mask) != statusOk) {
        throw std::runtime_error("cannot load the models in " + folder);
    }
    return shared;
}

Block makeWorkBlock(const void* shared, std::size_t skew, uint8_t garbage) {
    Block work(QRAV3_LX_GetWorkMemorySize(shared), skew, garbage);
    if (QRAV3_LX_InitWorkMemory(shared, work.data()) != statusOk) throw std::runtime_error("no work block");
    return work;
}

Answer locate(const void* shared, void* work, const cv::Mat1b& image, cv::Rect face) {
    CV_Assert(image.isContinuous());
    const int32_t faceRect[] = {face.x, face.y, face.width, face.height};
    int32_t points[2 * pointCount] = {};
    float ext[sizeof(_sLocateExtension) / sizeof(float)] = {};

    Answer answer;
    answer.status = QRAV3_LX_TesmarkLocateEx(shared, work, image.data, static_cast<int16_t>(image.cols),
                                             static_cast<int16_t>(image.rows), faceRect, points,
                                             answer.confidence.data(), nullptr, nullptr, ext);
    for (int32_t i = 0; i < pointCount; ++i) answer.points[i] = {points[2 * i], points[2 * i + 1]};
    std::memcpy(&answer.extension, ext, sizeof ext);
    return answer;
}

}  // namespace tesmark::support
