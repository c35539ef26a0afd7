/*
 * Writes matrices and lists to a scratch file and reads them back, in text and in raw binary form.
 * The fixture supplies one path in a folder that does not exist yet, so the writers have to create
 * it. Buffers are filled with marker values before a read, so an element the reader could not fill
 * shows up as unchanged.
 */
#include "common/matrix_files.h"

#include <gmock/gmock.h>

#include <algorithm>

#include "support/scratch.h"

namespace tesmark {
namespace {

using testing::ElementsAre;

class MatrixFiles : public testing::Test {
protected:
    std::string content() const { return support::readFile(path); }
    void put(const std::string& text) const { support::writeFile(path, text); }

    // The order of these three members matters: name is built from folder, and path points into
    // name.
    const support::ScratchFolder folder;
    const std::string name = folder / "new/matrix";
    const char* const path = name.c_str();
};

TEST_F(MatrixFiles, TextHasALineForEachRowAndTabsBetweenValues) {
    const double doubles[] = {0.5, -1.0 / 3, 2, 1e10};
    writeDoubleText(path, doubles, 2, 2);
    EXPECT_EQ(content(), "0.50000000\t-0.33333333\n2.00000000\t10000000000.00000000\n");
    double doublesBack[4];
    readDoubleText(doublesBack, path, 2, 2);
    // Eight decimals are kept, so -1/3 comes back as -0.33333333, while the other values survive
    // exactly.
    EXPECT_THAT(doublesBack, ElementsAre(0.5, -0.33333333, 2, 1e10));

    const float floats[] = {0.25f, 0.1f};
    writeFloatText(path, floats, 2, 1);
    EXPECT_EQ(content(), "0.25000000\n0.10000000\n");
    float floatsBack[2];
    // Written as 2 x 1 and read as 1 x 2: a line break counts as ordinary space between values.
    readFloatText(floatsBack, path, 1, 2);
    EXPECT_THAT(floatsBack, ElementsAre(0.25f, 0.1f));

    const int32_t ints[] = {-1};
    const uint32_t unsignedInts[] = {~0u};
    const uint8_t bytes[] = {255};
    const int8_t signedBytes[] = {-1};
    // The comma operator finishes the write before the file is read.
    EXPECT_EQ((writeIntText(path, ints, 1, 1), content()), "-1\n");
    EXPECT_EQ((writeUIntText(path, unsignedInts, 1, 1), content()), "4294967295\n");
    EXPECT_EQ((writeByteText(path, bytes, 1, 1), content()), "255\n");
    EXPECT_EQ((writeSignedByteText(path, signedBytes, 1, 1), content()), "-1\n");

    TableCell cells[2] = {"a"};
    std::fill_n(cells[1], sizeof cells[1], 'b');  // without a terminator
    writeStringTable(path, cells, 1, 2);
    EXPECT_EQ(content(), "a\t" + std::string(63, 'b') + "\n");
}

TEST_F(MatrixFiles, BinaryIsTheMemoryImage) {
    const float floats[] = {1, -2};
    writeFloatBinary(path, floats, 2, 1);
    // The explicit length 8 is needed because the bytes contain zeros; 1.0f is 00 00 80 3F in
    // little-endian order.
    EXPECT_EQ(content(), std::string("\0\0\x80\x3F\0\0\0\xC0", 8));
    float floatsBack[3] = {9, 9, 9};
    readFloatBinary(floatsBack, path, 1, 3);
    EXPECT_THAT(floatsBack, ElementsAre(1, -2, 9));

    // Three of the four characters are written; these bytes would be altered or end the file early
    // in a text mode.
    writeBinaryFile(path, "\r\n\x1A!", 3);
    uint8_t bytes[4] = {};
    readByteBinary(bytes, path, 2, 2);
    EXPECT_THAT(bytes, ElementsAre('\r', '\n', 0x1A, 0));
}

TEST_F(MatrixFiles, ReadersSkipCommentsBeforeRowsAndKeepWhatTheyCannotRead) {
    std::string manyComments;
    // A reader that used stack space for each skipped comment would run out here.
    for (int i = 0; i < 1'000'000; ++i) manyComments += "#\n";
    const std::pair<std::string, std::array<int32_t, 4>> cases[] = {
        {"# heading\r\n\n \t1 2\n# more\n  # and more\n3\n4", {1, 2, 3, 4}},
        {manyComments + "300 -1 3 4", {300, -1, 3, 4}},
        {"1 2\n\f\n#c\n3 4", {1, 2, 3, 4}},
        {"1 # no comment inside a row\n3 4", {1, 9, 3, 4}},
        {"1 x 3 4", {1, 9, 9, 9}},
        {"1", {1, 9, 9, 9}},
    };
    for (const auto& [text, expected] : cases) {
        put(text);
        std::array<int32_t, 4> ints = {9, 9, 9, 9};
        uint8_t bytes[4] = {9, 9, 9, 9};
        readIntText(ints.data(), path, 2, 2);
        readByteText(bytes, path, 2, 2);
        EXPECT_EQ(ints, expected);
        // Bytes keep the low 8 bits of the number, so 300 becomes 44 and -1 becomes 255.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(bytes[i], expected[i] & 0xFF);
    }
}

TEST_F(MatrixFiles, CountsBelow1TouchNoData) {
    // The pair -2, -2 has the positive product 4, so each count has to be tested by itself.
    for (const auto& [rows, cols] : {std::pair{0, 3}, {3, 0}, {-2, -2}, {2, -1}}) {
        put("1 2 3 4 5 6");
        readIntText(nullptr, path, rows, cols);
        readFloatBinary(nullptr, path, rows, cols);
        EXPECT_EQ((writeDoubleText(path, nullptr, rows, cols), content()), "");
        EXPECT_EQ((writeByteBinary(path, nullptr, rows, cols), content()), "");
    }
}

TEST_F(MatrixFiles, AListComesBackAsWordsCutToTheirEntries) {
    ListEntry entries[5] = {"one", "two words", "", "", "kept"};
    // The file is missing, so the entries stay as they are, yet its folder is made.
    readLineList(entries, path, 5);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "new"));
    writeLineList(path, entries, 2);
    EXPECT_EQ(content(), "one\ntwo words\n");

    put(std::string(2000, 'x') + "\n\f# comment\none\n\v# another\ntwo words\n");
    readLineList(entries, path, 5);
    // The long word is cut to 511 characters and its rest dropped; four words leave the fifth
    // entry alone.
    EXPECT_THAT(std::vector<std::string>(entries, entries + 5),
                ElementsAre(std::string(511, 'x'), "one", "two", "words", "kept"));
}

}  // namespace
}  // namespace tesmark
