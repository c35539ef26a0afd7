// A host of the built library, which reaches it through the exports alone.
#pragma once

#include <opencv2/core.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "refine/catalogue.h"
#include "tesmark.h"

namespace tesmark::support {

// Memory that starts as garbage, `skew` bytes past an aligned address. It ends where its allocation does,
// so that AddressSanitizer sees the first byte too many.
class Block {
public:
    explicit Block(std::size_t size, std::size_t skew = 0, uint8_t garbage = 0xA5)
        : bytes_(skew + size, garbage), skew_(skew) {}

    void* data() { return bytes_.data() + skew_; }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    std::size_t skew_;
};

struct Answer {
    int16_t status = 0;
    std::array<cv::Point, pointCount> points = {};
    std::array<int32_t, pointCount> confidence = {};
    _sLocateExtension extension = {};

    // Bit for bit.
    bool operator==(const Answer& other) const;
};

// The two functions throw when the library refuses.
Block loadModels(const std::string& folder, uint32_t mask, std::size_t skew = 0, uint8_t garbage = 0xA5);
Block makeWorkBlock(const void* shared, std::size_t skew = 0, uint8_t garbage = 0xA5);

Answer locate(const void* shared, void* work, const cv::Mat1b& image, cv::Rect face);

struct Host {
    explicit Host(const std::string& folder, uint32_t mask = allPointsMask, std::size_t skew = 0,
                  uint8_t garbage = 0xA5)
        : shared(loadModels(folder, mask, skew, garbage)),
          work(makeWorkBlock(shared.data(), skew, garbage)) {}

    int16_t set(int32_t id, int32_t index, int32_t value) {
        return QRAV3_LX_SetParameter(work.data(), id, index, &value);
    }
    Answer locate(const cv::Mat1b& image, cv::Rect face) {
        return support::locate(shared.data(), work.data(), image, face);
    }

    Block shared, work;
};

}  // namespace tesmark::support
