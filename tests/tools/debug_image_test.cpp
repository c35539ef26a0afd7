/*
 * Checks how raw pixel and number buffers become images, and how they come back from memory and
 * from files. Most tests build an image from a small buffer and read it through bytesOf or
 * greysOf, which return packed values without row padding. The file tests save and reload in
 * several formats, and the death tests expect the process to exit when a file cannot be used.
 */
#include "tools/debug_image.h"

#include <gmock/gmock.h>

#include <cmath>

#include "support/scratch.h"

namespace tesmark {
namespace {

using testing::ElementsAre;

std::vector<uint8_t> bytesOf(const Image& image) {
    std::vector<uint8_t> bytes(3 * image->width * image->height);
    copyImgToBgrData(bytes.data(), image.get(), image->width, image->height);
    return bytes;
}

std::vector<int> greysOf(const Image& image) {
    const std::vector<uint8_t> bytes = bytesOf(image);
    std::vector<int> greys;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // A pixel whose three channels differ becomes -1, which matches no expected grey.
        greys.push_back(bytes[i] == bytes[i + 1] && bytes[i] == bytes[i + 2] ? bytes[i] : -1);
    }
    return greys;
}

// A width of 1 makes every row of the image padded.
TEST(DebugImage, BytesKeepTheirOrderAcrossPaddedRows) {
    const uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7, 8};
    const int8_t signedBytes[] = {-128, -1, 0, 127};
    // The second row starts with the fourth byte, whatever padding follows the first.
    EXPECT_EQ(imageRow(createImgFromBgrData(bytes, 1, 2).get(), 1)[0], 4);
    EXPECT_THAT(bytesOf(createImgFromBgrData(bytes, 1, 2)), ElementsAre(1, 2, 3, 4, 5, 6));
    // The fourth byte of each pixel, here 4 and 8, is dropped.
    EXPECT_THAT(bytesOf(createImgFromBgraData(bytes, 1, 2)), ElementsAre(1, 2, 3, 5, 6, 7));
    EXPECT_THAT(greysOf(createImgFromGrayData(bytes, 1, 3)), ElementsAre(1, 2, 3));
    // Signed values are shifted up by 128, so -128 becomes 0 and -1 becomes 127.
    EXPECT_THAT(greysOf(createImgFromSignedData(signedBytes, 2, 2)), ElementsAre(0, 127, 128, 255));
}

TEST(DebugImage, RealsAreScaledTruncatedAndLimited) {
    const struct {
        std::vector<float> values;
        int32_t mode;
        std::vector<int> greys;
    } cases[] = {
        {{5.4f, -1.4f, 126.9f, 1e12f, -40, NAN}, scaleAsGiven, {12, 0, 255, 255, 0, 0}},
        {{-1, NAN, 0, 1}, scaleToRange, {0, 0, 127, 255}},
        {{7, 7}, scaleToRange, {0, 0}},
        {{7, 99}, 2, {0, 0}},
    };
    for (const auto& c : cases) {
        const std::vector<double> doubles(c.values.begin(), c.values.end());
        const auto count = static_cast<int32_t>(doubles.size());
        // The floats form a single column or row and the doubles the other, so both the width and
        // the height get exercised.
        EXPECT_EQ(greysOf(createImgFromFloatData(c.values.data(), count, 1, 1, 2, c.mode)), c.greys);
        EXPECT_EQ(greysOf(createImgFromDoubleData(doubles.data(), 1, count, 1, 2, c.mode)), c.greys);
    }
}

TEST(DebugImage, FilesComeBackAsTheyWereSaved) {
    const support::ScratchFolder folder;
    const uint8_t greys[] = {0, 1, 2, 100, 200, 255};
    const float reals[] = {0, 1, 2, 3, 4, 5};
    for (const char* name : {"a.png", "a.bmp", "a.pgm", "a.PGM", "a.ppm"}) {
        const std::string path = folder / name;
        uint8_t greysBack[6] = {};
        writeGrayDataToImgFile(path.c_str(), greys, 3, 2);
        readDataFromImgFile(greysBack, path.c_str(), 3, 2);
        EXPECT_THAT(greysBack, testing::ElementsAreArray(greys)) << name;

        float realsBack[6] = {};
        // Adding 10 and multiplying by 4 turns 0 to 5 into the whole numbers 40 to 60, which a
        // byte holds exactly. The reader undoes this with -40 and 0.25: 60 becomes 20 and then 5.
        writeFloatDataToImgFile(path.c_str(), reals, 2, 3, 10, 4, scaleAsGiven);
        readDataFromImgFile(realsBack, path.c_str(), 2, 3, -40, 0.25f);
        EXPECT_THAT(realsBack, testing::ElementsAreArray(reals)) << name;
    }
    // A path that cannot be written is no reason to throw, unlike a failed read, which ends the
    // process.
    for (const char* name : {"a.unknown", "missing/a.png", ""}) {
        EXPECT_NO_THROW(writeGrayDataToImgFile((folder / name).c_str(), greys, 3, 2));
    }
}

TEST(DebugImageDeathTest, AFileThatIsMissingOrOfAnotherSizeIsFatal) {
    const support::ScratchFolder folder;
    uint8_t greys[6] = {};
    writeGrayDataToImgFile((folder / "a.png").c_str(), greys, 3, 2);
    // The saved image is 3 by 2. This asks for a row too few and the next line for a column too
    // few, so each dimension is checked by itself.
    EXPECT_EXIT(readDataFromImgFile(greys, (folder / "a.png").c_str(), 3, 1), testing::ExitedWithCode(1), "");
    EXPECT_EXIT(readDataFromImgFile(greys, (folder / "a.png").c_str(), 2, 2), testing::ExitedWithCode(1), "");
    EXPECT_EXIT(readDataFromImgFile(greys, (folder / "b.png").c_str(), 0, 0), testing::ExitedWithCode(1), "");
}

}  // namespace
}  // namespace tesmark
