/*
 * Checks how pieces are carved out of one block by a moving cursor, which is rounded up to a
 * multiple of 8 before a piece is taken and then left just past it.
 */
#include "common/carving.h"

#include <gtest/gtest.h>

namespace tesmark {
namespace {

TEST(Carving, EveryPieceStartsAtAMultipleOf8) {
    Cursor cursor = 13;
    EXPECT_EQ(takeMemory(0, cursor), 16u);
    // Nine bytes from 16 leave the cursor at 25, so the next piece starts at 32.
    EXPECT_EQ(takeArray(3, 3, cursor), 16u);
    EXPECT_EQ(takeMemory(1, cursor), 32u);
    EXPECT_EQ(usedMemory(13, cursor), 20u);
}

TEST(Carving, RowPointersAreWrittenOnlyWhenAskedWithExactly1) {
    const std::size_t firstRow = alignUp8(3 * sizeof(void*));
    for (const int32_t writePointers : {0, 1, 2}) {
        alignas(8) uint8_t* block[16] = {};
        Cursor cursor = cursorAt(block);
        EXPECT_EQ(take2DArray(3, 5, 1, writePointers, cursor), cursorAt(block));
        // Pointer space is counted even when it is not written: 24 + 8 + 8 + 5 = 45, with no
        // padding after the last row.
        EXPECT_EQ(usedMemory(cursorAt(block), cursor), firstRow + 8 + 8 + 5);
        for (std::size_t r = 0; r < 3; ++r) {
            EXPECT_EQ(cursorAt(block[r]), writePointers == 1 ? cursorAt(block) + firstRow + 8 * r : 0);
        }
    }
}

TEST(Carving, AnArrayWithoutRowsOnlyAlignsTheCursor) {
    for (const int32_t rows : {0, -3}) {
        Cursor cursor = 5;
        take2DArray(rows, 5, 1, 1, cursor);
        EXPECT_EQ(cursor, 8u);
    }
}

}  // namespace
}  // namespace tesmark
