#include "refine/vote.h"

#include <gmock/gmock.h>

#include "support/refinement.h"

namespace tesmark {
namespace {

TEST(Vote, SelectsTheHeaviestNeighbourhoodAndCountsAroundCentreAndEstimate) {
    constexpr double untouched = -1;
    const struct {
        const char* name;
        std::vector<ScoredPoint> candidates;
        _sPoint estimate, selected;
        double nearCenter, nearEstimate;
    } cases[] = {
        {"one, rounded to float", {{5, {10.4, 20.6}}}, {50, 50}, {10.4f, 20.6f}, 1, 0},
        {"many light outweigh one heavy",
         {{2, {10, 10}}, {3, {40, 40}}, {2, {12, 11}}},
         {40, 40},
         {11, 10.5},
         2,
         1},
        {"the later of equal sums", {{1, {10, 10}}, {2, {40, 40}}, {1, {10, 10}}}, {0, 0}, {10, 10}, 2, 0},
        {"a sum of 0 wins", {{0, {88, 88}}}, {0, 0}, {88, 88}, 1, 0},
        {"no sum reaches 0", {{-1, {10, 10}}}, {10, 10}, {0, 0}, untouched, 1},
        {"the radius is inclusive", {{9, {0, 0}}, {1, {20, 23}}, {1, {16.999, 20}}}, {20, 20}, {0, 0}, 1, 1},
    };
    support::Refinement refinement(leftEye, support::acceptingCascade());
    _sGroupWork* const pWork = refinement.work();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pWork->candidatesNum = 0;
        for (const auto& [score, position] : c.candidates) {
            pWork->candidates[pWork->candidatesNum] = position;
            pWork->candidatesScore[pWork->candidatesNum++] = score;
        }
        _sPoint selected{};
        double nearEstimate = untouched, nearCenter = untouched;
        selectCandidate(pWork, 89, 89, 3, c.estimate, nearEstimate, selected, nearCenter);
        EXPECT_THAT(selected, testing::FieldsAre(c.selected.x, c.selected.y));
        EXPECT_EQ(nearCenter, c.nearCenter);
        EXPECT_EQ(nearEstimate, c.nearEstimate);
    }
}

TEST(Vote, SortsScoresThatAreNotNumbersLast) {
    constexpr int count = 300, numbers = 200;
    _sPoint positions[count];
    double scores[count];
    for (int i = 0; i < count; ++i) {
        positions[i].x = positions[i].y = scores[i] = i % 3 ? i * 37 % 101 : std::nan("");
    }

    sortCandidates(positions, scores, count);
    EXPECT_TRUE(std::is_sorted(scores, scores + numbers, std::greater<>()));
    for (int i = 0; i < numbers; ++i) EXPECT_EQ(positions[i].x, scores[i]);
}

}  // namespace
}  // namespace tesmark
