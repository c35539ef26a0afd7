/*
 * Checks number conversions at ties, below zero, beyond the int32_t range and for NaN, where a
 * plain cast would be undefined.
 */
#include "common/numbers.h"

#include <gtest/gtest.h>

namespace tesmark {
namespace {

TEST(Numbers, ConversionsAreDefinedForEveryInput) {
    const struct {
        double value;
        int32_t truncated, rounded;
        double clamped;
    } cases[] = {
        {2.49, 2, 2, 2.49},
        {2.5, 2, 3, 2.5},
        {-0.7, 0, 0, 0},
        {-1.7, -1, -1, 0},
        {2147483646.9, INT32_MAX - 1, INT32_MAX, 40},
        {-2147483647.0, INT32_MIN + 1, INT32_MIN + 2, 0},
        {1e12, INT32_MAX, INT32_MAX, 40},
        {-HUGE_VAL, INT32_MIN, INT32_MIN, 0},
        {std::nan(""), 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(truncateToInt(c.value), c.truncated);
        // Expected results are those of adding 0.5 and then truncating: -1.7 gives -1.2 and so -1,
        // and 2.5 gives 3.
        EXPECT_EQ(roundHalfUp(c.value), c.rounded);
        EXPECT_EQ(clampFromZero(c.value, 40.0), c.clamped);
    }
}

}  // namespace
}  // namespace tesmark
