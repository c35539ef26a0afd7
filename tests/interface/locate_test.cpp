// A face through the locate exports of the built library, on models whose answers are known.
#include <gmock/gmock.h>
#include <pthread.h>

#include <functional>
#include <thread>

#include "interface/blocks.h"
#include "support/host.h"
#include "support/scratch.h"
#include "support/small_models.h"

namespace tesmark {
namespace {

using support::Answer;
using support::averageFace;
using support::FaceLayout;
using support::Host;
using testing::Each;

// Twice the size of the context's square, so a layout's point p lies at 2 p + (215, 210).
const cv::Rect face(100, 100, 220, 220);

class Locate : public testing::Test {
protected:
    void writeModel(const FaceLayout& layout) {
        support::writeSmallModel(folder.path(), *support::estimatorAnswering(layout));
    }
    void writeCascade(int32_t point, const support::CascadeData& cascade) {
        support::writeCascade(support::pointFolder(folder.path(), point), cascade);
    }
    Host load(uint32_t mask = allPointsMask) { return Host(folder.path(), mask); }

    const support::ScratchFolder folder;
    const cv::Mat1b image = support::slopedNoise({420, 420});
};

TEST_F(Locate, ReadsThePointsFromTheShapeAndBlendsTheEyes) {
    FaceLayout layout = averageFace();
    layout[5].x += 4;  // off the middle of its corners, so that the blend shows
    writeModel(layout);

    const Answer all = load().locate(image, face);
    ASSERT_EQ(all.status, statusOk);
    const cv::Point expected[pointCount] = {{177, 167}, {257, 167}, {215, 214}, {181, 256}, {249, 256},
                                            {215, 254}, {155, 168}, {191, 168}, {239, 168}, {275, 168},
                                            {167, 136}, {263, 136}, {0, 0},     {215, 245}, {215, 268}};
    EXPECT_THAT(all.points, testing::ElementsAreArray(expected));
    for (int32_t i = 0; i < pointCount; ++i) EXPECT_EQ(all.confidence[i] > 0, i != chin) << i;

    const Answer some = load(eyesMask | 1u << leftEyeBrow).locate(image, face);
    for (int32_t i = 0; i < pointCount; ++i) {
        const bool loaded = isEye(i) || i == leftEyeBrow;
        EXPECT_EQ(some.points[i], loaded ? all.points[i] : cv::Point());
        EXPECT_EQ(some.confidence[i], loaded ? all.confidence[i] : 0);
    }
}

TEST_F(Locate, TheExtensionHoldsTheShapeItsFitAndTheBox) {
    writeModel(averageFace());
    Host host = load(eyesMask);
    const _sLocateExtension extension = host.locate(image, face).extension;
    EXPECT_NEAR(extension.shape[2 * 18], 249, 1e-3);
    EXPECT_NEAR(extension.shape[2 * 18 + 1], 256, 1e-3);
    const float* const fit = extension.transform;
    EXPECT_THAT(std::vector(fit, fit + 4), testing::Pointwise(testing::FloatNear(0.02f), {2, 0, 0, 2}));
    EXPECT_THAT(std::vector(fit + 4, fit + 6), testing::Pointwise(testing::FloatNear(0.5f), {215, 210}));
    EXPECT_THAT(extension.box,
                testing::Pointwise(testing::FloatNear(2), {105, 100, 325, 100, 325, 320, 105, 320}));

    for (const int32_t x : {100, 1000}) {
        const int32_t rect[] = {x, 100, 220, 220};
        int32_t points[30], confidence[15];
        uint32_t version = 0, size = 0;
        const bool found =
            QRAV3_LX_TesmarkLocateEx(host.shared.data(), host.work.data(), image.data, 420, 420, rect, points,
                                     confidence, &version, &size, nullptr) == statusOk;
        EXPECT_EQ(found, x == 100);
        EXPECT_EQ(version, found ? 1u : 0);
        EXPECT_EQ(size, found ? 272u : 0);
    }
}

TEST_F(Locate, BadArgumentsAreRefusedInOrderWithNothingWritten) {
    writeModel(averageFace());
    Host host = load(eyesMask);
    void *const shared = host.shared.data(), *const work = host.work.data();
    const int32_t rect[] = {0, 0, 9, 9}, narrow[] = {0, 0, 0, 9}, flat[] = {0, 0, 9, -1};
    int32_t out[30];
    std::fill_n(out, 30, 77);

    EXPECT_EQ(QRAV3_LX_TesmarkLocate(nullptr, nullptr, nullptr, 0, 0, nullptr, out, out), statusBadShared);
    EXPECT_EQ(QRAV3_LX_TesmarkLocate(shared, nullptr, nullptr, 0, 0, nullptr, out, out), statusBadWork);
    EXPECT_EQ(QRAV3_LX_TesmarkLocate(shared, work, nullptr, 0, 0, nullptr, out, out), statusBadImage);
    EXPECT_EQ(QRAV3_LX_TesmarkLocate(shared, work, image.data, 0, 9, rect, out, out), statusBadSize);
    EXPECT_EQ(QRAV3_LX_TesmarkLocate(shared, work, image.data, 9, -5, rect, out, out), statusBadSize);
    for (const int32_t* bad : {narrow, flat, static_cast<const int32_t*>(nullptr)}) {
        EXPECT_EQ(QRAV3_LX_TesmarkLocate(shared, work, image.data, 9, 9, bad, out, nullptr), statusBadSize);
    }
    EXPECT_EQ(QRAV3_LX_TesmarkLocate(shared, work, image.data, 9, 9, rect, nullptr, out), statusBadBuffer);
    EXPECT_EQ(QRAV3_LX_TesmarkLocate(shared, work, image.data, 9, 9, rect, out, nullptr), statusBadBuffer);
    EXPECT_THAT(out, Each(77));
}

TEST_F(Locate, AWorkBlockMadeForFewerPointsIsRefused) {
    writeModel(averageFace());
    EXPECT_EQ(support::locate(load().shared.data(), load(eyesMask).work.data(), image, face).status,
              statusBadWork);
}

TEST_F(Locate, AnImplausibleFaceKeepsItsUnblendedEstimatesAndHasNoSupport) {
    FaceLayout squinting = averageFace(), stray = support::tilted(averageFace(), 45), lost = averageFace();
    squinting[5].x = -5;
    squinting[8].x = 5;
    stray[17] = {-105, 0};  // left of the face region, where only a turned crop reaches
    lost[14] = {30, 300};
    const std::pair<FaceLayout, int16_t> cases[] = {{squinting, statusEyesTooClose},
                                                    {support::tilted(averageFace(), 70), statusFaceTilted},
                                                    {stray, statusCornerOutside},
                                                    {lost, statusPointNotFound}};
    for (const auto& [layout, status] : cases) {
        writeModel(layout);
        const Answer answer = load().locate(image, face);
        EXPECT_EQ(answer.status, status);
        EXPECT_EQ(answer.points[leftEye].x, cvRound(2 * layout[5].x + 215)) << status;
        EXPECT_THAT(answer.confidence, Each(0));
    }
}

TEST_F(Locate, RectanglesAndImagesOfAnySizeGetAStatus) {
    writeModel(averageFace());
    Host host = load();
    const std::pair<cv::Rect, int16_t> cases[] = {
        {{470, 100, 220, 220}, statusBadSize},
        {{INT32_MAX - 5, 0, 100, 100}, statusBadSize},
        {{0, INT32_MIN, 100, 100}, statusBadSize},
        {{0, 0, INT32_MAX, 1}, statusBadSize},
        {{-800'000'000, -800'000'000, 1'600'000'000, 9}, statusBadSize},  // only the side overflows
        {{-500'000'000, -500'000'000, 1'000'000'000, INT32_MAX}, statusPointNotFound},
        {{100, 100, 1, 1}, statusPointNotFound},
    };
    for (const auto& [rect, status] : cases) EXPECT_EQ(host.locate(image, rect).status, status) << rect;
    EXPECT_EQ(host.locate(cv::Mat1b(1, 1, 9), {0, 0, 3, 3}).status, statusPointNotFound);
    EXPECT_EQ(host.locate(cv::Mat1b(2, 32'767, 9), face).status, statusBadSize);
    EXPECT_EQ(host.locate(image, face).status, statusOk);
}

TEST_F(Locate, AnExhaustedHeapGivesAStatus) {
    struct Exhausted : cv::MatAllocator {
        cv::UMatData* allocate(int, const int*, int, void*, size_t*, cv::AccessFlag,
                               cv::UMatUsageFlags) const override {
            throw std::bad_alloc();
        }
        bool allocate(cv::UMatData*, cv::AccessFlag, cv::UMatUsageFlags) const override { return false; }
        void deallocate(cv::UMatData*) const override {}
    } exhausted;
    writeModel(averageFace());
    Host host = load(eyesMask);

    cv::MatAllocator* const usual = cv::Mat::getDefaultAllocator();
    cv::Mat::setDefaultAllocator(&exhausted);
    const int16_t status = host.locate(image, face).status;
    cv::Mat::setDefaultAllocator(usual);
    EXPECT_EQ(status, statusBadSize);
}

TEST_F(Locate, AChinWithoutCandidatesDoesNotFailTheCall) {
    writeModel(averageFace());
    Host host = load();
    const auto& record = *static_cast<const _sLocateWork*>(host.work.data());

    EXPECT_EQ(host.locate(image, face).status, statusOk);
    EXPECT_EQ(record.centerCounts.load()[chin], 0);
    EXPECT_THAT(record.detectedPoints.load()[chin], testing::FieldsAre(0, 0));
}

TEST_F(Locate, ParametersTakeEffectAndWildValuesAreTamed) {
    writeModel(averageFace());
    writeCascade(nose, support::acceptingCascade(2));
    struct Setting {
        int32_t id, index, value;
    };
    // Every window passes, so the nose's support counts the scan's grid inside a square of side 6.
    const struct {
        const char* name;
        std::vector<Setting> settings;
        int16_t status;
        int32_t support;
    } cases[] = {
        {"defaults", {}, statusOk, 3 * 3 * 4},
        {"steps of 1", {{paramScanStep, 0, 1}, {paramScanStep, 1, 1}}, statusOk, 6 * 6},
        {"steps below 1", {{paramScanStep, 0, 0}, {paramScanStep, 1, INT32_MIN}}, statusOk, 6 * 6},
        {"a step of 5", {{paramScanStep, 0, 5}}, statusOk, 2 * 3 * 10},
        {"one window in all",
         {{paramScanStep, 0, INT32_MAX}, {paramScanStep, 1, INT32_MAX}},
         statusPointNotFound,
         0},
        {"too many stages", {{paramStageCount, nose, INT32_MAX}}, statusOk, 3 * 3 * 4},
        {"no stages", {{paramStageCount, nose, -1}}, statusPointNotFound, 0},
        {"skipped", {{paramStageCount, nose, 0}, {paramSkipMask, 0, -1}}, statusOk, 0},
        {"too little contrast", {{paramMinStdDev, 0, 30}}, statusPointNotFound, 0},
        {"any mode", {{paramEyeWindowMode, 0, 7}}, statusOk, 3 * 3 * 4},
    };
    Host host = load(eyesMask | 1u << nose);
    const int32_t eyeSupport = host.locate(image, face).confidence[leftEye];
    for (const auto& c : cases) {
        QRAV3_LX_InitWorkMemory(host.shared.data(), host.work.data());
        for (const Setting& s : c.settings) host.set(s.id, s.index, s.value);
        const Answer answer = host.locate(image, face);
        EXPECT_EQ(answer.status, c.status) << c.name;
        EXPECT_EQ(answer.confidence[nose], c.support) << c.name;
        EXPECT_EQ(answer.confidence[leftEye], c.status == statusOk ? eyeSupport : 0) << c.name;
    }
}

TEST_F(Locate, FewerStagesLetMoreWindowsCount) {
    writeModel(averageFace());
    support::CascadeData cascade = support::acceptingCascade();
    cascade.push_back(support::spotCascade(nose)[0]);
    writeCascade(nose, cascade);
    cv::Mat1b spotted = image.clone();
    spotted(cv::Rect(230, 210, 12, 12)) = 255;  // in the nose's window, but not near it

    Host host = load(eyesMask | 1u << nose);
    host.set(paramScanStep, 0, 1);
    host.set(paramScanStep, 1, 1);
    EXPECT_EQ(host.locate(spotted, face).confidence[nose], 0);
    host.set(paramStageCount, nose, 1);
    EXPECT_EQ(host.locate(spotted, face).confidence[nose], 6 * 6);
}

TEST_F(Locate, AHugeStepSaturatesTheSupport) {
    FaceLayout layout = averageFace();
    layout[14].x = -59;  // so near the region's edge that the scan's first column finds it
    writeModel(layout);
    Host host = load(eyesMask | 1u << nose);
    host.set(paramScanStep, 0, INT32_MAX);
    EXPECT_EQ(host.locate(image, face).confidence[nose], INT32_MAX);
}

TEST_F(Locate, ModelsFullOfWildNumbersGetAStatus) {
    for (const float wild : {NAN, INFINITY, -3e38f}) {
        auto estimator = support::estimatorAnswering(averageFace());
        estimator->trees[0][14].nodes[0].threshold = wild;
        support::writeSmallModel(folder.path(), *estimator);
        for (int32_t point = 0; point < pointCount; ++point) {
            const support::FeatureData wildBounds{checkerboard, 0,    0,           4, 4, 0, 0, 0,
                                                  wild,         wild, {wild, wild}};
            const support::FeatureData wildBins{checkerboard, 0, 0, 4, 4, 0, 0, 0, -1, 1, {1, wild}};
            writeCascade(point, {{-HUGE_VAL, 1, {wildBins, point % 2 ? wildBounds : wildBins}}});
        }
        EXPECT_EQ(load().locate(image, face).status, statusOk) << wild;

        std::fill_n(estimator->stageBias[0].coords, shapeCoordCount, wild);
        estimator->numStages = 2;
        estimator->trees[1][0] = estimator->trees[0][14];
        support::writeEstimator(folder.path(), *estimator);
        EXPECT_EQ(load().locate(image, face).status, statusPointNotFound) << wild;
    }
}

// Two stages that fit every point's window, and owe nothing to the catalogue. On noise, many windows pass the
// first and about two of a scan pass the second. As a scan keeps only the deepest level that two windows
// share, its count near the estimate then depends even on the windows at its rim.
support::CascadeData touchyCascade() {
    const auto brighterBelow = [](int32_t x, int32_t y, double margin) {
        return support::FeatureData{twoRectangles, x, y, 2, 2, x, y + 2, 0, margin - 50, margin + 50, {0, 1}};
    };
    support::StageData common{1, 1, {brighterBelow(8, 0, 0.25)}, {0, 0}}, rare{6, 1};
    for (int32_t i = 0; i < 6; ++i) rare.features.push_back(brighterBelow(3 * i, 6, 0));
    return {common, rare};
}

// These values are recorded, not derived: they fail with any change to what hosts get, such as a figure of
// the catalogue or a rounding. The extension's floats are left out, because their last bits differ between
// processor families.
TEST_F(Locate, GivesTheRecordedAnswers) {
    const struct {
        double tilt;
        cv::Rect face;
        int16_t status;
        std::array<cv::Point, pointCount> points;
        CountArray confidence;
    } cases[] = {
        // clang-format off
        {0, {100, 100, 220, 220}, statusOk,
         {{{172, 167}, {259, 168}, {216, 214}, {183, 257}, {251, 257}, {214, 257}, {155, 169}, {190, 169},
           {243, 168}, {275, 169}, {169, 137}, {268, 136}, {0, 0}, {216, 248}, {215, 269}}},
         {57, 16, 12, 116, 124, 56, 56, 8, 24, 84, 20, 12, 0, 168, 124}},
        {0, {-20, 215, 187, 187}, statusOk,
         {{{42, 272}, {116, 274}, {78, 313}, {51, 347}, {107, 346}, {77, 347}, {26, 273}, {57, 273},
           {101, 275}, {131, 274}, {38, 247}, {118, 249}, {0, 0}, {78, 340}, {79, 359}}},
         {6, 10, 8, 120, 128, 60, 16, 36, 0, 92, 24, 16, 0, 164, 144}},
        {0, {263, 12, 141, 150}, statusOk,
         {{{313, 57}, {367, 57}, {340, 87}, {317, 114}, {362, 116}, {339, 115}, {302, 57}, {326, 58},
           {356, 59}, {380, 59}, {307, 39}, {372, 36}, {0, 0}, {341, 110}, {340, 123}}},
         {39, 31, 16, 44, 100, 64, 72, 36, 12, 96, 16, 16, 0, 108, 172}},
        {12, {61, 83, 259, 259}, statusOk,
         {{{159, 153}, {255, 173}, {195, 217}, {146, 257}, {224, 274}, {185, 265}, {138, 149}, {179, 158},
           {234, 170}, {276, 179}, {159, 116}, {270, 139}, {0, 0}, {188, 254}, {182, 282}}},
         {55, 54, 8, 156, 104, 56, 88, 40, 20, 132, 12, 8, 0, 132, 120}},
        {-27, {130, 95, 203, 203}, statusOk,
         {{{184, 179}, {253, 144}, {238, 200}, {227, 249}, {283, 220}, {255, 234}, {169, 187}, {199, 172},
           {238, 153}, {268, 137}, {166, 156}, {245, 116}, {0, 0}, {251, 226}, {261, 246}}},
         {58, 32, 20, 12, 4, 0, 0, 8, 0, 4, 0, 24, 0, 224, 176}},
        {44, {90, 120, 171, 171}, statusOk,
         {{{179, 160}, {226, 204}, {177, 208}, {136, 213}, {174, 250}, {155, 231}, {169, 150}, {189, 169},
           {215, 195}, {236, 214}, {193, 138}, {246, 190}, {0, 0}, {160, 226}, {147, 239}}},
         {33, 58, 4, 116, 92, 24, 112, 28, 32, 116, 8, 4, 0, 112, 144}},
        {-63, {100, 100, 220, 220}, statusFaceTilted,
         {{{157, 227}, {195, 153}, {219, 212}, {241, 261}, {271, 201}, {256, 231}, {150, 244}, {168, 212},
           {188, 170}, {205, 137}, {128, 219}, {171, 134}, {0, 0}, {247, 226}, {268, 237}}},
         {}},
        // clang-format on
    };
    for (int32_t point = 0; point < pointCount; ++point) writeCascade(point, touchyCascade());
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.face << " tilted by " << c.tilt);
        const auto estimator = c.tilt == 0
                                   ? support::randomEstimator()
                                   : support::estimatorAnswering(support::tilted(averageFace(), c.tilt));
        support::writeEstimator(folder.path(), *estimator);
        const Answer answer = load().locate(image, c.face);
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.points, c.points);
        EXPECT_EQ(answer.confidence, c.confidence);
    }
}

// A model whose every answer depends on the pixels, and faces all over the image and across its edges.
class BusyLocate : public Locate {
protected:
    BusyLocate() {
        support::writeSmallModel(folder.path(), *support::randomEstimator());
        // Responses above the third bin read slots that no file fills.
        const support::FeatureData feature{twoRectangles, 0, 0, 10, 10, 10, 0, 0, -200, 0, {-1, 1, 2}};
        for (int32_t point = 0; point < pointCount; ++point) {
            writeCascade(point, {{0, 2, {feature}, {3, -1, 1}}, {0}});
        }
        for (int i = 0; i < 6; ++i) faces.emplace_back(-25 + 62 * i, 270 - 58 * i, 180 - 9 * i, 170);
    }

    std::vector<Answer> locateAll(const void* shared, void* work) const {
        std::vector<Answer> answers;
        for (const cv::Rect& rect : faces) answers.push_back(support::locate(shared, work, image, rect));
        return answers;
    }

    std::vector<cv::Rect> faces;
};

TEST_F(BusyLocate, NoAnswerDependsOnWhatABlockHeldBefore) {
    Host clean(folder.path(), allPointsMask, 0, 0x00), dirty(folder.path(), allPointsMask, 3, 0xFE);
    const std::vector<Answer> expected = locateAll(clean.shared.data(), clean.work.data());
    EXPECT_THAT(expected, Each(testing::Field(&Answer::status, statusOk)));
    for (std::size_t i = faces.size(); i-- > 0;) EXPECT_EQ(dirty.locate(image, faces[i]), expected[i]) << i;
}

TEST_F(BusyLocate, ThreadsShareOneBlockThatStaysUnchanged) {
    const auto threadCount = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/task"), {});
    };
    Host host = load();
    const std::vector<uint8_t> before = host.shared.bytes();
    const auto threadsBefore = threadCount();
    const std::vector<Answer> expected = locateAll(host.shared.data(), host.work.data());
    EXPECT_EQ(threadCount(), threadsBefore);

    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&, t] {
            support::Block work = support::makeWorkBlock(host.shared.data(), t);
            EXPECT_EQ(locateAll(host.shared.data(), work.data()), expected);
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_TRUE(host.shared.bytes() == before);
}

TEST_F(BusyLocate, RunsOnAStackOf128KB) {
    Host host = load();
    std::function<void()> call = [&] { EXPECT_EQ(host.locate(image, face).status, statusOk); };
    const auto run = [](void* function) -> void* {
        return (*static_cast<decltype(call)*>(function))(), nullptr;
    };

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 128 * 1024);
    pthread_attr_setguardsize(&attributes, 1024 * 1024);  // too wide for any frame to step over
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attributes, run, &call), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

}  // namespace
}  // namespace tesmark
