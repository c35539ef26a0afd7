#include "refine/catalogue.h"

#include <gmock/gmock.h>

namespace tesmark {
namespace {

TEST(Catalogue, SearchRegionsReachOneWindowEachWayAndMayBeEmpty) {
    Rect region{};
    ASSERT_EQ(computeSearchRegion(leftEye, 117, 117, 58.5, 58.5, 3, region), 0);
    EXPECT_THAT(region, testing::FieldsAre(39, 35, 77, 81));
    ASSERT_EQ(computeSearchRegion(nose, 100, 100, 3.7, 200.2, 0, region), 0);
    EXPECT_THAT(region, testing::FieldsAre(0, 175, 28, 99));
}

TEST(Catalogue, WritesNoMoreThanItHas) {
    int32_t count = -5;
    double scales[maxPointScales] = {9, 9, 9, 9, 9};
    char path[modelPathCapacity];
    for (const uint32_t bad : {15u, ~0u}) {
        EXPECT_EQ(getScales(bad, count, scales), -1);
        EXPECT_EQ(count, -5);
        EXPECT_EQ(makeClassifierPath(bad, "models", path), -1);
        EXPECT_STREQ(path, "models");
    }
    EXPECT_EQ(getScales(nose, count, scales), 0);
    EXPECT_THAT(scales, testing::ElementsAre(1, 9, 9, 9, 9));
    EXPECT_EQ(getScales(leftEye, count, scales), 0);
    EXPECT_THAT(scales, testing::ElementsAre(1.1 * 1.1, 1.1, 1, 0.909, 0.826281));
}

}  // namespace
}  // namespace tesmark
