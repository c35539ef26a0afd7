// Sizing, loading and parameters, through the exports of the built library.
#include "interface/blocks.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "support/host.h"
#include "support/scratch.h"
#include "support/small_models.h"

namespace tesmark {
namespace {

namespace fs = std::filesystem;
using support::Block;
using support::CascadeData;
using support::FeatureData;
using support::Host;

// Gives each test its own small model on disk, which it may damage freely. The helpers go through
// the exported functions, so a failure has to show up as a status or a size of 0.
class Blocks : public testing::Test {
protected:
    Blocks() { support::writeSmallModel(model, *support::estimatorAnswering(support::averageFace())); }

    // Sizes and initialises a block, and checks what must hold whatever the outcome.
    int16_t initialise(const std::string& path, uint32_t mask = allPointsMask) {
        // Counts the open descriptors of this process through Linux's /proc. The listing itself
        // opens one, but it does so in both counts, so the comparison still reveals a file left
        // open.
        const auto openFiles = [] { return std::distance(fs::directory_iterator("/proc/self/fd"), {}); };
        const auto filesBefore = openFiles();
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();

        const uint32_t size = QRAV3_LX_GetSharedMemorySizeEx(path.c_str(), mask);
        // A refused size is 0; the block then still has room for the root structure, which
        // initialisation may write even when it fails.
        Block shared(size > 0 ? size : sizeof(_sSharedMemory), 3);
        const int16_t status = QRAV3_LX_InitSharedMemoryEx(shared.data(), path.c_str(), mask);
        // A block that failed to load must be recognisable as such by the later calls, not just by
        // its own status.
        if (status != statusOk) expectRefusedEverywhere(shared.data());

        // The library must report through its return values and print nothing to either stream.
        EXPECT_EQ(testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(openFiles(), filesBefore);
        return status;
    }

    static void expectRefusedEverywhere(const void* shared) {
        // One byte is enough because a refusal has to come before anything is written to the work
        // block.
        uint8_t anyAddress = 0;
        EXPECT_EQ(QRAV3_LX_GetWorkMemorySize(shared), 0u);
        EXPECT_EQ(QRAV3_LX_InitWorkMemory(shared, &anyAddress), statusBadModel);
        EXPECT_EQ(support::locate(shared, &anyAddress, cv::Mat1b(9, 9), {0, 0, 9, 9}).status,
                  statusBadShared);
    }

    static void overwrite(const std::string& path, std::size_t offset, int32_t value) {
        // Opening for both reading and writing keeps the existing content; an output-only stream
        // would empty the file first.
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(offset))
            .write(reinterpret_cast<const char*>(&value), sizeof value);
    }

    // Must be declared before model, whose path is built from it.
    const support::ScratchFolder scratch;
    const std::string model = scratch / "model";
};

TEST(Version, NeedsEightBytes) {
    char buffer[9] = "........";
    EXPECT_EQ(QRAV3_LX_GetVersion(nullptr, 8), statusBadBuffer);
    EXPECT_EQ(QRAV3_LX_GetVersion(buffer, 7), statusBufferTooSmall);
    // A negative length must not be taken for a huge unsigned one.
    EXPECT_EQ(QRAV3_LX_GetVersion(buffer, -1), statusBufferTooSmall);
    EXPECT_STREQ(buffer, "........");
    EXPECT_EQ(QRAV3_LX_GetVersion(buffer, 8), statusOk);
    // Seven characters and the terminator fill exactly 8 bytes. The literal and the build's own
    // version have to be changed together.
    EXPECT_STREQ(buffer, "3.2.2.1");
    EXPECT_STREQ(buffer, TESMARK_PROJECT_VERSION);
}

TEST_F(Blocks, HoldTheWorstCaseAtAnyAddress) {
    const struct {
        uint32_t mask;
        int32_t imageSide, perPoint, perScan, rows, columns, voteSide;
    } cases[] = {{0x3, 117, 9165, 1833, 47, 39, 90},
                 {0x8003, 117, 9165, 1833, 47, 39, 90},
                 {0x7FFF, 833, 29465, 5893, 83, 71, 636}};
    // Bit 15 in mask 0x8003 belongs to none of the 15 points: it is stored but changes no size.
    // The counts are linked: 47 * 39 = 1833 positions per scan, and 5 * 1833 = 9165 candidates per
    // point.
    for (const auto& c : cases) {
        for (const std::size_t skew : {0, 1, 7}) {
            Host host(model, c.mask, skew);
            const _sGroupShared* const groupShared = loadedPointModels(host.shared.data());
            const _sGroupWork* const pWork = groupWorkOf(host.work.data());
            // Both remainders are nonnegative, so a sum of 0 means that both structures are
            // aligned, even in a block that starts at an odd address.
            EXPECT_EQ(cursorAt(groupShared) % 8 + cursorAt(pWork) % 8, 0u);
            EXPECT_EQ(groupShared->mask, c.mask);
            EXPECT_EQ(groupShared->normalizedFaceSize, 89);
            EXPECT_THAT(
                (std::array{pWork->normalizedFaceImgMaxWidth, pWork->candidatesSize,
                            pWork->detectFaceInfoMaxNum, pWork->integralESize1D, pWork->integralESize2D,
                            pWork->centerSize1D}),
                testing::ElementsAre(c.imageSide, c.perPoint, c.perScan, c.rows, c.columns, c.voteSide));

            // The end of the last vote row marks the end of the buffers carved from the work
            // block. A negative distance would mean an overrun, and 16 or more would mean that
            // sizing and carving disagree.
            const uint8_t* const lastBufferEnd = pWork->centerVisited[c.voteSide - 1] + c.voteSide;
            EXPECT_THAT(&host.work.bytes().back() + 1 - lastBufferEnd,
                        testing::AllOf(testing::Ge(0), testing::Lt(16)));
        }
    }
}

TEST_F(Blocks, ThePlainFormsLoadTheEyes) {
    const uint32_t size = QRAV3_LX_GetSharedMemorySize(model.c_str());
    const std::size_t pointModels = sizeof(_sGroupShared) + 2 * alignUp8(sizeof(_sCascadeStage));
    // Two pointers and the estimator take 37,949,364 bytes, rounded up to 37,949,368. Then come
    // the group structure, one stage for each eye, and 8 spare bytes that let an unaligned block
    // be aligned.
    EXPECT_EQ(size, alignUp8(2 * sizeof(void*) + 37'949'348) + pointModels + 8);
    Block shared(size);
    ASSERT_EQ(QRAV3_LX_InitSharedMemory(shared.data(), model.c_str()), statusOk);
    EXPECT_EQ(loadedPointModels(shared.data())->mask, 3u);
}

TEST_F(Blocks, AFailedInitialisationUnloadsTheBlockUntilTheNext) {
    Block shared = support::loadModels(model, eyesMask);
    // The last two masks each lack one of the two lowest bits, so both eyes are required.
    const std::pair<const char*, uint32_t> failures[] = {
        {nullptr, 3}, {"", 3}, {"missing", 3}, {model.c_str(), 0x7FFE}, {model.c_str(), 1}};
    for (const auto& [folder, mask] : failures) {
        EXPECT_EQ(QRAV3_LX_GetSharedMemorySizeEx(folder, mask), 0u);
        EXPECT_EQ(QRAV3_LX_InitSharedMemoryEx(shared.data(), folder, mask), statusBadModel);
        expectRefusedEverywhere(shared.data());
        // Loading again restores the block, so that each failure is tried on a loaded one and the
        // unloading is really tested.
        EXPECT_EQ(QRAV3_LX_InitSharedMemory(shared.data(), model.c_str()), statusOk);
        EXPECT_GT(QRAV3_LX_GetWorkMemorySize(shared.data()), 0u);
    }
    // With several bad arguments the shared block is reported first.
    EXPECT_EQ(QRAV3_LX_InitSharedMemory(nullptr, nullptr), statusBadShared);
    EXPECT_EQ(QRAV3_LX_GetWorkMemorySize(nullptr), 0u);
    EXPECT_EQ(QRAV3_LX_InitWorkMemory(nullptr, nullptr), statusBadShared);
    EXPECT_EQ(QRAV3_LX_InitWorkMemory(shared.data(), nullptr), statusBadWork);
}

TEST_F(Blocks, APathIsUsedWholeOrNotAtAll) {
    // The longest file name below the model folder has 48 characters, which leaves 463 for the
    // folder in a path of at most 511.
    const std::size_t longest = 511 - std::strlen("/VandrelModels/rightEyeOutterCorner/Features.dat");
    // Repeated slashes lengthen the path without changing the folder it names.
    const auto padded = [&](std::size_t length) { return model + std::string(length - model.size(), '/'); };
    EXPECT_EQ(initialise(padded(longest)), statusOk);
    for (const std::size_t length :
         {longest + 1, longest + 2, std::size_t{600}, std::size_t{1010}, std::size_t{4000}}) {
        EXPECT_EQ(QRAV3_LX_GetSharedMemorySizeEx(padded(length).c_str(), allPointsMask), 0u) << length;
        // The estimator's status comes first. Below 1000 characters its file is still found and
        // the point models fail; beyond that the estimator fails too.
        EXPECT_EQ(initialise(padded(length)), length < 1000 ? statusBadShared : statusBadModel) << length;
    }
}

TEST_F(Blocks, AnEstimatorIsRefusedOnlyForWhatAWalkCanReach) {
    // Turns a tree slot, a node and a field into a file offset. For slot 14, node 2 and row it
    // gives 22,397,080 + 67,200 + 152 + 72 = 22,464,504. A stage has 324 slots, so slot 324 opens
    // the second stage.
    const auto field = [](std::size_t slot, std::size_t node, std::size_t offset) {
        return 22'397'080 + slot * 4'800 + node * 76 + offset;
    };
    constexpr std::size_t numStages = 37'949'080, treesPerLandmark = 37'949'084, next0 = 8, next1 = 12,
                          row = 72;
    const struct {
        const char* name;
        std::size_t offset;
        int32_t value;
        int16_t status;
    } cases[] = {
        {"11 stages", numStages, 11, statusBadModel},
        {"-1 stages", numStages, -1, statusBadModel},
        {"13 trees", treesPerLandmark, 13, statusBadModel},
        {"-1 trees", treesPerLandmark, -1, statusBadModel},
        {"link past the tree", field(14, 0, next1), 63, statusBadModel},
        {"link before the tree", field(14, 0, next0), -1, statusBadModel},
        {"root linked to itself", field(14, 0, next1), 0, statusBadModel},
        {"leaf turned into a way back to the root", field(14, 2, 16), -1, statusBadModel},
        {"row past the table", field(14, 2, row), 10'368, statusBadModel},
        {"row before the table, in the last tree", field(26, 0, row), -1, statusBadModel},
        {"last row", field(14, 2, row), 10'367, statusOk},
        {"both links to one node", field(14, 0, next1), 1, statusOk},
        {"link of a leaf", field(14, 1, next0), 999, statusOk},
        {"row of an inner node", field(14, 0, row), -1, statusOk},
        {"unreachable node", field(14, 3, row), -1, statusOk},
        {"unused slot", field(27, 0, row), -1, statusOk},
        {"unused stage", field(324, 0, row), -1, statusOk},
        {"bytes past the end", 37'949'348, 1, statusOk},
    };
    // Keeps the original bytes in memory, so each case can put back its 4 changed bytes without
    // rewriting the whole file.
    const std::string path = support::estimatorPath(model), sound = support::readFile(path);
    for (const auto& c : cases) {
        overwrite(path, c.offset, c.value);
        // Links that lead back would make a walk endless, and a bad row would read outside the
        // leaf table. Damage in places a walk does not visit has to be accepted.
        EXPECT_EQ(initialise(model), c.status) << c.name;
        // Stays 0 for the case at the very end of the file, where copy finds no bytes to return.
        // The file then keeps 4 extra bytes, which the estimator's loader ignores.
        int32_t before = 0;
        sound.copy(reinterpret_cast<char*>(&before), sizeof before, c.offset);
        overwrite(path, c.offset, before);
    }
    // One byte less than the structure needs, which also removes the extra bytes.
    fs::resize_file(path, 37'949'347);
    EXPECT_EQ(initialise(model), statusBadModel);
}

TEST_F(Blocks, ADamagedCascadeFileIsRefused) {
    const std::string folder = support::pointFolder(model, rightEye), casInfo = folder + "/CasInfo.dat";
    const auto cut = [&](const char* name) {
        return [=] { fs::resize_file(folder + name, fs::file_size(folder + name) - 1); };
    };
    const auto drop = [&](const char* name) { return [=] { fs::remove(folder + name); }; };
    // In CasInfo.dat the stage count is at offset 0. The first stage has its feature count at 12
    // and its bin count at 16; the second has them 28 bytes further on, at 40 and 44.
    const auto poke = [&](std::size_t offset, int32_t value) {
        return [=] { overwrite(casInfo, offset, value); };
    };
    const auto write = [&](const CascadeData& cascade) {
        return [=] { support::writeCascade(folder, cascade); };
    };
    // Builds two stages with the given numbers of features, so that limits on the total can be
    // told from limits on a single stage.
    const auto features = [](std::size_t first, std::size_t second) {
        return CascadeData{{0, 0, std::vector<FeatureData>(first), std::vector<float>(first)},
                           {0, 0, std::vector<FeatureData>(second)}};
    };
    const struct {
        const char* name;
        std::function<void()> change;
        bool canBeSized, loads;
    } cases[] = {
        {"no CasInfo.dat", drop("/CasInfo.dat"), false, false},
        {"no Features.dat", drop("/Features.dat"), true, false},
        {"no BinInfo.dat", drop("/BinInfo.dat"), true, false},
        {"short CasInfo.dat", cut("/CasInfo.dat"), false, false},
        {"short Features.dat", cut("/Features.dat"), true, false},
        {"short BinInfo.dat", cut("/BinInfo.dat"), true, false},
        {"0 stages", poke(0, 0), false, false},
        {"-1 stages", poke(0, -1), false, false},
        {"51 stages", write(support::acceptingCascade(51)), true, true},
        {"52 stages", write(support::acceptingCascade(52)), false, false},
        {"-1 features", poke(12, -1), false, false},
        {"a feature total that overflows", poke(40, INT32_MAX), false, false},
        {"20,000 features", write(features(1, 19'999)), true, true},
        {"20,001 features", write(features(1, 20'000)), false, false},
        {"41 bins", poke(16, 41), false, false},
        {"-1 bins", poke(44, -1), false, false},
    };
    for (const auto& c : cases) {
        // Starts each case from intact files, since the previous change may have cut or deleted
        // them. The first stage has 2 features, so INT32_MAX in the second overflows a 32-bit
        // total.
        support::writeCascade(folder, features(2, 1));
        c.change();
        // Sizing depends on CasInfo.dat alone: a missing or short Features.dat or BinInfo.dat is
        // noticed only when the block is loaded.
        EXPECT_EQ(QRAV3_LX_GetSharedMemorySize(model.c_str()) > 0, c.canBeSized) << c.name;
        EXPECT_EQ(initialise(model), c.loads ? statusOk : statusBadShared) << c.name;
    }
}

TEST_F(Blocks, AFolderWithoutASizeIsRefusedWithNothingWrittenPastTheRoot) {
    support::writeFile(support::pointFolder(model, nose) + "/CasInfo.dat", "");
    // The block is large enough for the estimator, so a write made too early would land inside it
    // and disturb the 0xA5 pattern instead of damaging other memory.
    Block roomy(sizeof(_sSharedMemory) + sizeof(_sEstimatorModel) + 8, 0, 0xA5);
    EXPECT_EQ(QRAV3_LX_InitSharedMemoryEx(roomy.data(), model.c_str(), allPointsMask), statusBadShared);
    ASSERT_TRUE(std::all_of(roomy.bytes().begin() + sizeof(_sSharedMemory), roomy.bytes().end(),
                            [](uint8_t byte) { return byte == 0xA5; }));

    // A short or missing estimator file is reported first.
    fs::resize_file(support::estimatorPath(model), 37'949'347);
    EXPECT_EQ(initialise(model), statusBadModel);
    fs::remove(support::estimatorPath(model));
    EXPECT_EQ(initialise(model), statusBadModel);
}

TEST_F(Blocks, AFeatureMayEndOnePixelPastItsWindowAndNoFurther) {
    // The eye's window is 19 x 23. Fields: type, x1, y1, width, height, x2, y2, thirdsByHeight.
    const std::pair<FeatureData, bool> cases[] = {
        {{twoRectangles, 0, 0, 10, 24, 10, INT32_MAX}, true},
        {{twoRectangles, 0, 0, 10, 24, 11}, false},
        {{twoRectangles, 0, 0, 10, 25, 10}, false},
        {{twoRectangles, -1, 0, 5, 5, 5}, false},
        {{twoRectangles, 0, 0, 20, 12, 0, 12}, true},
        {{twoRectangles, 0, 0, 20, 12, 0, 13}, false},
        {{twoRectangles, 9, 9, -4, -4, 5}, true},
        {{twoRectangles, INT32_MAX, 0, INT32_MAX, 1, 3}, false},
        {{threeParts, 2, 0, 20, 24}, true},  // only whole parts count
        {{threeParts, 3, 0, 20, 24}, false},
        {{threeParts, 0, 0, 20, 26, 0, 0, 1}, true},
        {{threeParts, 0, 1, 20, 26, 0, 0, 1}, false},
        {{threeParts, 0, 0, 3 * 255, 5}, false},  // the part size wraps to -1
        {{checkerboard, 0, 0, 21, 25}, true},
        {{checkerboard, 0, -1, 4, 4}, false},
        {{checkerboard, 0, 0, 22, 4}, false},
        {{sixParts, INT32_MIN, INT32_MAX, 999, 999}, true},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& [feature, loads] = cases[i];
        // The tested feature comes second, after a default one, so the check must go beyond the
        // first feature of a stage.
        support::writeCascade(support::pointFolder(model, leftEye), {{0, 0, {{}, feature}}});
        // A nonzero x2 places the second rectangle beside the first and y2 is not read; with x2 =
        // 0 it lies y2 lower. Three parts of width 20 cover 3 * 6 = 18, so x = 2 just fits and x =
        // 3 does not. The checkerboard halves its sides first, so 21 counts as 20. Sums near
        // INT32_MAX must not wrap into the allowed range.
        EXPECT_EQ(initialise(model), loads ? statusOk : statusBadShared) << "case " << i;
    }
}

TEST_F(Blocks, ParametersAreStoredUncheckedAndResetByInitialisation) {
    // Four stages make the default stage count of the right eye differ from 0, the value for a
    // point that is not loaded.
    support::writeCascade(support::pointFolder(model, rightEye), support::acceptingCascade(4));
    Host host(model, eyesMask, 5);
    const auto get = [&](int32_t id, int32_t index) {
        // Starts at a value none of the cases expects, so a call that reports success without
        // writing is noticed.
        int32_t value = -99;
        EXPECT_EQ(QRAV3_LX_GetParameter(host.work.data(), id, index, &value), statusOk);
        return value;
    };
    const struct {
        int32_t id, index, byDefault, set, readBack;
    } cases[] = {
        {paramMinStdDev, 99, 0, -7, -7},
        {paramScanStep, 0, 2, 0, 0},
        {paramScanStep, 1, 2, INT32_MAX, INT32_MAX},
        {paramStageCount, rightEye, 4, 1000, 1000},
        {paramStageCount, mouthDownLip, 0, 3, 3},
        {paramSkipMask, -1, 0, -1, -4},
        {paramEyeWindowMode, 5, 0, 9, 9},
    };
    // Everything is set before anything is read, so a value stored in the wrong place would spoil
    // another one.
    for (const auto& c : cases) EXPECT_EQ(host.set(c.id, c.index, c.set), statusOk);
    // The skip mask loses its two lowest bits, -1 & ~3 = -4, so the eyes cannot be skipped. Other
    // values come back unchanged, even a stage count of 1000 for a cascade of 4. Where a parameter
    // has just one value, the index is ignored.
    for (const auto& c : cases) EXPECT_EQ(get(c.id, c.index), c.readBack) << c.id;
    // Initialising again must restore the defaults even though the block still holds the values
    // set above.
    QRAV3_LX_InitWorkMemory(host.shared.data(), host.work.data());
    for (const auto& c : cases) EXPECT_EQ(get(c.id, c.index), c.byDefault) << c.id;

    for (const auto& [id, index] :
         {std::pair{paramScanStep, 2}, {paramScanStep, -1}, {paramStageCount, 15}}) {
        // A scan step exists for indexes 0 and 1, and the points end at 14; a bad index must be
        // refused rather than reach neighbouring fields.
        EXPECT_EQ(host.set(id, index, 1), statusBadShared);
    }
    EXPECT_EQ(host.set(5, 0, 1), statusBadParamId);
    // Id 5 is unknown as well, so this fixes the order of the checks: first the work block, then
    // the value pointer, then the id.
    EXPECT_EQ(QRAV3_LX_GetParameter(host.work.data(), 5, 0, nullptr), statusBadValue);
    EXPECT_EQ(QRAV3_LX_SetParameter(nullptr, 5, 0, nullptr), statusBadWork);
}

}  // namespace
}  // namespace tesmark
