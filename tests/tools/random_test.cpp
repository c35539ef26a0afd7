/*
 * Checks the random generator against std::mt19937 and published outputs. Its state is global and
 * outlives a test, so a test seeds it first or, to see the untouched state, runs in a new process.
 */
#include "tools/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace tesmark {
namespace {

TEST(RandomDeathTest, StartsFromTheDefaultSeed) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a new process, whose generator no test has touched
    const auto isFresh = [] {
        // The order counts: the seed reads 12345 until the first draw, which seeds the generator
        // with the standard default 5489.
        return getRandomSeed() == 12345 && randomUInt32() == std::mt19937()() && getRandomSeed() == 5489;
    };
    EXPECT_EXIT(std::exit(isFresh() ? 0 : 1), testing::ExitedWithCode(0), "");
}

TEST(Random, EveryFormFollowsTheStandardEngine) {
    for (const uint32_t seed : {0u, 42u, ~0u}) {
        randomSeed(seed);
        EXPECT_EQ(getRandomSeed(), seed);
        std::mt19937 engine(seed);
        const auto next = [&] { return static_cast<double>(engine()); };
        // Both generators must stay in step, so a form that took one draw too many would fail the
        // lines after it.
        for (int i = 0; i < 1000; ++i) {
            ASSERT_EQ(randomUInt32(), next());
            ASSERT_EQ(randomUInt31(), std::floor(next() / 2));
            ASSERT_DOUBLE_EQ(randomReal(), next() / 4294967295.0);
            ASSERT_DOUBLE_EQ(randomUnit(), next() / 4294967295.0);
            ASSERT_NEAR(randomSigned(), next() / 2147483647.5 - 1, 1e-15);
            ASSERT_EQ(mtNextHalfOpen01(), next() / 4294967296.0);
            ASSERT_EQ(mtNextOpen01(), (next() + 0.5) / 4294967296.0);
            // Takes 27 high bits, then 26 low bits. Separate initialisers fix the order of the two
            // draws, which operands of one expression would not.
            const double high = std::floor(next() / 32), low = std::floor(next() / 64);
            ASSERT_EQ(mtNextRes53(), (high * 67108864 + low) / 9007199254740992.0);
        }
    }
}

TEST(Random, SeedingByArrayGivesThePublishedOutputs) {
    const uint32_t key[] = {0x123, 0x234, 0x345, 0x456};
    mtInitByArray(key, 4);
    EXPECT_EQ(getRandomSeed(), 19650218u);
    for (const uint32_t published : {1067595299u, 955945823u, 477289528u, 4107218783u, 4228976476u}) {
        EXPECT_EQ(mtNextUInt32(), published);
    }
}

TEST(Random, GaussiansAreStandardNormalAndComeInPairs) {
    randomSeed(1);
    constexpr int count = 100'000;
    double sum = 0, squares = 0, withinOne = 0;
    for (int i = 0; i < count; ++i) {
        const double value = randomGaussian();
        sum += value;
        squares += value * value;
        withinOne += std::fabs(value) < 1;
    }
    EXPECT_NEAR(sum / count, 0, 0.01);
    EXPECT_NEAR(squares / count, 1, 0.02);
    EXPECT_NEAR(withinOne / count, 0.6827, 0.005);

    // Gaussians are made two at a time and the second is kept, even across a new seed: after seed
    // 3 the partner from seed 2 comes out. The even count above leaves none waiting.
    randomSeed(2);
    const double first = randomGaussian(), second = randomGaussian();
    randomSeed(2);
    EXPECT_EQ(randomGaussian(), first);
    randomSeed(3);
    EXPECT_EQ(randomGaussian(), second);
}

}  // namespace
}  // namespace tesmark
