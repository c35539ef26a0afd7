// The exports that size and initialise the two blocks and reach the parameters in them.
#include "interface/blocks.h"

#include "common/carving.h"
#include "common/files.h"
#include "tesmark.h"

using namespace tesmark;

namespace {

struct ModelPaths {
    static constexpr std::size_t capacity = 1024;

    char modelFile[capacity];  // the estimator
    char modelDir[capacity];   // the point models
};

bool formModelPaths(ModelPaths& paths, const char* modelFolder) {
    char estimatorFolder[ModelPaths::capacity];
    return !isNullOrEmpty(modelFolder) && joinPath(estimatorFolder, modelFolder, "t[9]") &&
           joinPath(paths.modelFile, estimatorFolder, "2.estimator.bin") &&
           joinPath(paths.modelDir, modelFolder, "VandrelModels");
}

// Both layouts run from 0 to learn a size, and from the block's address to place its pieces.

struct SharedLayout {
    _sEstimatorModel* estimator;
    _sGroupShared* groupShared;
    Cursor end;
};

SharedLayout layoutShared(Cursor pMem, uint32_t groupSize) {
    takeMemory(sizeof(_sSharedMemory), pMem);
    auto* const estimator = takeArrayOf<_sEstimatorModel>(1, pMem);
    auto* const groupShared = reinterpret_cast<_sGroupShared*>(takeMemory(groupSize, pMem));
    return {estimator, groupShared, pMem};
}

struct WorkLayout {
    _sGroupWork* pWork;
    Cursor end;
};

WorkLayout layoutWork(Cursor pMem, uint32_t groupSize) {
    takeMemory(sizeof(_sLocateWork), pMem);
    auto* const pWork = reinterpret_cast<_sGroupWork*>(takeMemory(groupSize, pMem));
    return {pWork, pMem};
}

// With slack for a block that is not aligned.
uint32_t blockSize(Cursor end) {
    return static_cast<uint32_t>(usedMemory(0, end) + carvingAlignment);
}

bool loadEstimator(_sEstimatorModel& estimator, const char* modelFile) {
    return readFileBytes(&estimator, modelFile, sizeof estimator) == 0 && isSafeToWalk(estimator);
}

}  // namespace

uint32_t TESMARK_CALL QRAV3_LX_GetSharedMemorySize(const char* modelFolder) {
    return QRAV3_LX_GetSharedMemorySizeEx(modelFolder, eyesMask);
}

uint32_t TESMARK_CALL QRAV3_LX_GetSharedMemorySizeEx(const char* modelFolder, uint32_t pointMask) {
    ModelPaths paths;
    if (!formModelPaths(paths, modelFolder)) return 0;
    const uint32_t groupSize = groupGetSharedMemorySizeEx(paths.modelDir, pointMask);
    return groupSize == 0 ? 0 : blockSize(layoutShared(0, groupSize).end);
}

int16_t TESMARK_CALL QRAV3_LX_InitSharedMemory(void* shared, const char* modelFolder) {
    return QRAV3_LX_InitSharedMemoryEx(shared, modelFolder, eyesMask);
}

int16_t TESMARK_CALL QRAV3_LX_InitSharedMemoryEx(void* shared, const char* modelFolder, uint32_t pointMask) {
    if (!shared) return statusBadShared;
    // The root stays empty until all has loaded, so that no failure leaves a block that passes for loaded.
    auto& root = *static_cast<_sSharedMemory*>(shared);
    root = {};

    ModelPaths paths;
    if (!formModelPaths(paths, modelFolder) || !hasBothEyes(pointMask)) return statusBadModel;
    const uint32_t groupSize = groupGetSharedMemorySizeEx(paths.modelDir, pointMask);
    if (groupSize == 0) {
        // The host was given no size, so there is no room to read the estimator into.
        return fileHoldsBytes(paths.modelFile, sizeof(_sEstimatorModel)) ? statusBadShared : statusBadModel;
    }

    const SharedLayout layout = layoutShared(cursorAt(shared), groupSize);
    if (!loadEstimator(*layout.estimator, paths.modelFile)) return statusBadModel;
    const int16_t status = groupInitSharedMemoryEx(layout.groupShared, paths.modelDir, pointMask);
    if (status < 0) return status;

    root.estimator.store(layout.estimator);
    root.groupShared.store(layout.groupShared);
    return statusOk;
}

uint32_t TESMARK_CALL QRAV3_LX_GetWorkMemorySize(const void* shared) {
    const uint32_t groupSize = groupGetWorkMemorySize(loadedPointModels(shared));
    return groupSize == 0 ? 0 : blockSize(layoutWork(0, groupSize).end);
}

int16_t TESMARK_CALL QRAV3_LX_InitWorkMemory(const void* shared, void* work) {
    if (!shared) return statusBadShared;
    if (!work) return statusBadWork;
    const _sGroupShared* const groupShared = loadedPointModels(shared);
    if (!groupShared) return statusBadModel;

    _sGroupWork* const pWork = layoutWork(cursorAt(work), groupGetWorkMemorySize(groupShared)).pWork;
    static_cast<_sLocateWork*>(work)->pWork.store(pWork);
    return groupInitWorkMemory(groupShared, pWork);
}

int16_t TESMARK_CALL QRAV3_LX_SetParameter(void* work, int32_t paramId, int32_t paramIndex,
                                           const int32_t* paramValue) {
    return groupSetParameter(groupWorkOf(work), paramId, paramIndex, paramValue);
}

int16_t TESMARK_CALL QRAV3_LX_GetParameter(void* work, int32_t paramId, int32_t paramIndex,
                                           int32_t* paramValue) {
    return groupGetParameter(groupWorkOf(work), paramId, paramIndex, paramValue);
}
