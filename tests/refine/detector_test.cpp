// Cascades from their files to the detections of a scan.
#include <gmock/gmock.h>

#include "refine/flldetector.h"
#include "refine/tesmarkgroup.h"
#include "support/refinement.h"
#include "support/small_models.h"

namespace tesmark {
namespace {

using support::CascadeData;
using support::FeatureData;
using support::Refinement;
using testing::FieldsAre;

// Scans a whole image of at most a search window's size.
int32_t scan(Refinement& refinement, const cv::Mat1b& image) {
    _sGroupWork* const pWork = refinement.work();
    std::copy(image.begin(), image.end(), pWork->normalizedFaceImg);
    pWork->normalizedFaceImgWidth = image.cols;
    pWork->normalizedFaceImgHeight = image.rows;
    pWork->searchWindow = wholeImage(image.cols, image.rows);
    pWork->scanStep[0] = pWork->scanStep[1] = 1;
    return detectInSearchWindow(refinement.shared(), pWork, refinement.point());
}

cv::Mat1b noise(cv::Size size) {
    cv::RNG random(4);
    return support::uniformNoise(random, size);
}

TEST(CascadeFiles, LoadWithTheirDerivedValuesAndZerosPastTheLastBin) {
    const FeatureData stacked{twoRectangles, 2, 3, 4, 5, 2, 8, 0, 0.1, 0.6, {1, 2, 3}};
    const FeatureData sixfold{sixParts, 2, 3, 8, 9, 2, 0, 0, 0, 1, {7, 8}};
    Refinement refinement(nose, {{0.25, 2, {stacked}, {4, 5, 6}}, {-1.5, 1, {sixfold}}});
    const _sPointCascade& cascade = refinement.cascade();
    const _sCascadeFeature* const features = cascade.features[0];

    EXPECT_EQ(cascade.numOfNode[0], 2);
    EXPECT_EQ(cascade.windowArea, 625);
    EXPECT_EQ(cascade.stages[0][0].mserial, -1);
    EXPECT_EQ(cascade.stages[0][1].mserial, 1);
    EXPECT_EQ(cascade.stages[0][1].threshold[0], -1.5);
    EXPECT_EQ(cascade.stages[0][1].firstFeature, features + 1);
    EXPECT_EQ(features[0].scale, static_cast<float>(2 / (double{0.6f} - double{0.1f})));
    EXPECT_EQ(features[0].vertical, 1);
    EXPECT_EQ(features[1].vertical, 0);
    EXPECT_EQ(features[1].partHeight, 3);
    EXPECT_EQ(features[1].partWidth, 4);
    for (int b = 0; b < binsPerFeature; ++b) {
        EXPECT_EQ(features[0].bins[b][0], b < 3 ? 1 + b : 0);
        EXPECT_EQ(cascade.chainTables[0][0][b], b < 3 ? 4 + b : 0);
        EXPECT_EQ(features[1].bins[b][0], b < 2 ? 7 + b : 0);
    }
}

TEST(CascadeFiles, EachFaultHasItsOwnCodeAndClearsTheRecord) {
    const struct {
        int32_t stages;
        const char* missing;
        int32_t layout, load;
    } cases[] = {
        {1, "CasInfo.dat", -1, -1}, {1, "Features.dat", 0, -2}, {1, "BinInfo.dat", 0, -3}, {0, "", -2, -4},
        {100, "", -3, -5},
    };
    for (const auto& c : cases) {
        const support::ScratchFolder folder;
        support::writeCascade(folder.path(), support::acceptingCascade(c.stages));
        if (*c.missing) std::filesystem::remove(folder / c.missing);
        _sPointCascade cascade{};
        cascade.windowWidth = 19;
        EXPECT_EQ(std::min(layoutCascade(cascade, folder.path().c_str(), 0, 0), 0), c.layout);
        EXPECT_EQ(loadCascade(cascade, folder.path().c_str(), 0), c.load);
        EXPECT_EQ(cascade.windowWidth, 0);
    }
}

TEST(CascadeFiles, AnEyeThatCannotBeLaidOutHasAStatusOfItsOwn) {
    const support::ScratchFolder folder;
    const char* const modelDir = folder.path().c_str();
    support::Block block(2 * sizeof(_sGroupShared));
    auto* const region = static_cast<_sGroupShared*>(block.data());
    EXPECT_EQ(groupInitSharedMemory(region, modelDir), statusBadModel);

    for (const char* eye : {"leftEye", "rightEye"}) {
        support::writeCascade(folder / eye, support::acceptingCascade());
    }
    EXPECT_EQ(groupGetSharedMemorySize(modelDir), sizeof *region + 2 * alignUp8(sizeof(_sCascadeStage)));
    EXPECT_EQ(groupInitSharedMemory(region, modelDir), statusOk);
    EXPECT_EQ(groupInitSharedMemoryEx(region, modelDir, allPointsMask), statusBadShared);

    std::filesystem::remove(folder / "rightEye/BinInfo.dat");
    EXPECT_EQ(groupInitSharedMemory(region, modelDir), statusBadShared);
    EXPECT_EQ(region->mask, 0u);
}

TEST(Detector, ResponsesAndDeviationsEqualDirectSumsOfPixels) {
    const cv::Mat1b image = noise({40, 40});
    const int x = 6, y = 9;
    const auto sum = [&](int left, int top, int width, int height) {
        return static_cast<int32_t>(cv::sum(image(cv::Rect(x + left, y + top, width, height)))[0]);
    };
    const auto half = [](int32_t value) { return cvFloor(value / 2.0); };
    const std::pair<FeatureData, int32_t> cases[] = {
        {{twoRectangles, 1, 2, 4, 5, 7, 99}, sum(5, 2, 6, 5) - sum(1, 2, 4, 5)},
        {{twoRectangles, 1, 2, 4, 5, 1, 8}, sum(1, 7, 4, 6) - sum(1, 2, 4, 5)},
        {{threeParts, 0, 3, 10, 4}, half(sum(0, 3, 9, 4) - 3 * sum(3, 3, 3, 4))},
        {{threeParts, 2, 0, 5, 14, 0, 0, 7}, half(sum(2, 0, 5, 12) - 3 * sum(2, 4, 5, 4))},
        {{checkerboard, 20, 18, 7, 8},
         sum(20, 18, 3, 4) + sum(23, 22, 3, 4) - sum(23, 18, 3, 4) - sum(20, 22, 3, 4)},
        {{sixParts, INT32_MAX, INT32_MIN, 6, 6}, static_cast<int32_t>(0xEFFFFFFF)},
    };
    support::StageData stage;
    for (const auto& c : cases) stage.features.push_back(c.first);
    Refinement refinement(nose, {stage});
    scan(refinement, image);
    const _sGroupWork* const pWork = refinement.work();

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(featureValue(pWork->integralE, x, y, 25, 25, refinement.cascade().features[0][i]),
                  cases[i].second)
            << i;
    }
    for (const cv::Point& corner : {cv::Point(0, 0), cv::Point(3, 0), cv::Point(0, 3), cv::Point(15, 20)}) {
        cv::Scalar expectedMean, expectedDeviation;
        cv::meanStdDev(image(cv::Rect(corner, cv::Size(25, 20))), expectedMean, expectedDeviation);
        double mean;
        EXPECT_NEAR(windowDeviation(pWork->integralE, pWork->integralSqurE, 25, 20, 500, corner.x, corner.y,
                                    40, 40, mean),
                    expectedDeviation[0], 1e-9);
        EXPECT_NEAR(mean, expectedMean[0], 1e-9);
    }
}

TEST(Detector, StagesChainBinsSumMarginsAndStopAtTheFirstFailure) {
    // The feature responds 100. Its bin is the response over the deviation, in units of 10.
    const FeatureData step{twoRectangles, 0, 0, 1, 1, 1, 0, 0, 0, 20, {1, 2, 4}};
    Refinement refinement(nose, {{2, 2, {step}, {10, 20, 40}}, {25, 0, {}, {100, 200, 400}}, {300}});
    cv::Mat1b image(30, 30, uint8_t{0});
    image(1, 2) = 100;
    scan(refinement, image);

    const struct {
        double deviation;
        int32_t limit, bin, passed;
        double score;
    } cases[] = {
        {21, 3, 0, 0, 1 - 2},       {20, 3, 1, 1, 0 + (20 - 25)},  // a sum equal to its threshold passes
        {5, 3, 2, 3, 2 + 15 + 100}, {5, 2, 2, 2, 2 + 15},
        {1e-10, 3, 40, 0, 0 - 2},  // far above the feature's own last bin
        {NAN, 3, 0, 0, 1 - 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deviation);
        double score;
        EXPECT_EQ(evaluateStages(refinement.cascade(), refinement.work(), c.limit, 1, 1, c.deviation, score),
                  c.passed);
        EXPECT_EQ(refinement.work()->featureBins[0], c.bin);
        EXPECT_EQ(score, c.score);
    }
}

TEST(Scan, KeepsTheDeepestLevelThatTwoWindowsReach) {
    // Each stage asks for a dot right of the window's corner that is so many deviations high.
    CascadeData cascade;
    for (const double least : {1, 10, 18}) {
        FeatureData dot{twoRectangles, 0, 0, 1, 1, 1, 0, 0, 0, 2 * least * lastBin, {0}};
        dot.bins.resize(binsPerFeature, 1);
        cascade.push_back({1, lastBin, {dot}, std::vector<float>((cascade.size() + 1) * binsPerFeature)});
    }
    Refinement refinement(leftEyeBrow, cascade);
    const _sGroupWork* const pWork = refinement.work();

    // Alone in a window of 441 pixels a dot is 21 deviations high; a twin inside the window makes it 15.
    cv::Mat1b image(43, 43, uint8_t{0});
    image(21, 22) = 200;
    scan(refinement, image);
    EXPECT_EQ(pWork->stageHistogram[3], 1);
    EXPECT_EQ(pWork->normalizedCandidatesNum, 0);

    image(2, 5) = 200;
    scan(refinement, image);
    EXPECT_EQ(pWork->stageHistogram[2], 1);
    ASSERT_EQ(pWork->normalizedCandidatesNum, 2);
    EXPECT_THAT(pWork->normalizedCandidates[0], FieldsAre(4 + 10, 2 + 14));
    EXPECT_THAT(pWork->normalizedCandidates[1], FieldsAre(21 + 10, 21 + 14));
}

TEST(Scan, LeavesABorderFreeSkipsFlatWindowsAndMirrorsWhereTheCatalogueSays) {
    Refinement refinement(rightEyeBrow, support::acceptingCascade());
    const _sGroupWork* const pWork = refinement.work();

    const cv::Mat1b image = noise({25, 24});
    scan(refinement, image);
    EXPECT_EQ(pWork->normalizedCandidatesNum, 3 * 2);
    cv::Mat1b mirror;
    cv::flip(image, mirror, 1);
    EXPECT_TRUE(std::equal(mirror.begin(), mirror.end(), pWork->ROIData));

    for (const cv::Mat1b& barren : {noise({22, 40}), cv::Mat1b(40, 40, 99)}) {
        EXPECT_EQ(scan(refinement, barren), statusOk);
        EXPECT_EQ(pWork->normalizedCandidatesNum, 0);
    }
    refinement.work()->searchWindow = {5, 5, 4, 9};
    EXPECT_EQ(detectInSearchWindow(refinement.shared(), refinement.work(), rightEyeBrow), statusBadSize);
}

}  // namespace
}  // namespace tesmark
