/*
 * Compares the in-place and the index sorts of int32_t and float with std::sort. expectSorts()
 * runs both forms on one input; the tests feed it patterns that strain a quicksort, then look at
 * ties, negative counts and NaN.
 */
#include "tools/sorting.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

namespace tesmark {
namespace {

template <class T>
void expectSorts(std::vector<T> values, void (*sort)(T*, int32_t),
                 void (*argSort)(int32_t*, const T*, int32_t)) {
    const auto count = static_cast<int32_t>(values.size());
    std::vector<T> expected = values, byIndex;
    std::sort(expected.begin(), expected.end());

    std::vector<int32_t> indices(count);
    // Has to run before sort, which rearranges the values that the indices refer to.
    argSort(indices.data(), values.data(), count);
    for (const int32_t index : indices) byIndex.push_back(values.at(index));
    EXPECT_TRUE(byIndex == expected);
    std::sort(indices.begin(), indices.end());
    // With no index twice, and at() having checked the range, the indices are a permutation.
    EXPECT_EQ(std::adjacent_find(indices.begin(), indices.end()), indices.end());

    sort(values.data(), count);
    EXPECT_TRUE(values == expected);
}

TEST(Sorting, AgreesWithTheStandardSort) {
    std::mt19937 random(1);
    // Few distinct, ascending, descending and equal values are the inputs on which a naive pivot
    // makes quicksort quadratic, which 100,000 values would make plain.
    const std::function<int32_t(int32_t)> patterns[] = {
        [&](int32_t) { return static_cast<int32_t>(random()); },
        [&](int32_t) { return static_cast<int32_t>(random() % 3); }, [](int32_t i) { return i; },
        [](int32_t i) { return -i; }, [](int32_t) { return 7; }};
    for (const auto& pattern : patterns) {
        for (const int32_t count : {0, 1, 2, 8, 9, 10, 57, 100'000}) {
            SCOPED_TRACE(testing::Message()
                         << "pattern " << &pattern - patterns << ", " << count << " values");
            std::vector<int32_t> values;
            for (int32_t i = 0; i < count; ++i) values.push_back(pattern(i));
            expectSorts(values, quickSortInt, argSortInt);
            expectSorts(std::vector<float>(values.begin(), values.end()), quickSortFloat, argSortFloat);
        }
    }
}

TEST(Sorting, ShortRangesKeepEqualKeysInOrder) {
    // The two fives stand at 0 and 2 and must come out in that order.
    const int32_t keys[] = {5, 3, 5, 1};
    int32_t indices[4];
    argSortInt(indices, keys, 4);
    EXPECT_THAT(indices, testing::ElementsAre(3, 1, 0, 2));
}

TEST(Sorting, SurvivesNegativeCountsAndValuesThatAreNotNumbers) {
    argSortFloat(nullptr, nullptr, INT32_MIN);
    std::vector<float> values;
    // Each third value is NaN, 333 of 999. Comparisons with NaN are false, so no order is
    // required, only that their number stays the same.
    for (int i = 0; i < 999; ++i) values.push_back(i % 3 ? static_cast<float>(i * 37 % 101) : NAN);
    quickSortFloat(values.data(), 999);
    EXPECT_EQ(std::count_if(values.begin(), values.end(), [](float value) { return std::isnan(value); }),
              333);
}

}  // namespace
}  // namespace tesmark
