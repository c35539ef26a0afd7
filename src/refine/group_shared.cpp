#include "refine/group_shared.h"

#include <cstring>

#include "common/files.h"

namespace tesmark {
namespace {

// Places one point's cascade at the cursor and moves the cursor past it.
bool layoutPoint(_sPointCascade& cascade, const char* modelDir, int32_t point, Cursor& pMemory) {
    char classifierPath[modelPathCapacity];
    if (makeClassifierPath(point, modelDir, classifierPath) < 0) return false;
    const int32_t size = layoutCascade(cascade, classifierPath, 0, pMemory);
    if (size < 0) return false;
    pMemory += size;
    return true;
}

bool loadPoint(_sPointCascade& cascade, _sPointParam& param, const char* modelDir, int32_t point) {
    if (makeClassifierPath(point, modelDir, param.classifierPath) < 0) return false;
    readCatalogue(point, param);
    return initPointCascade(cascade, param.classifierPath, param.windowWidth, param.windowHeight, param.relX,
                            param.relY) == 0;
}

}  // namespace

uint32_t groupGetSharedMemorySize(const char* modelDir) {
    return groupGetSharedMemorySizeEx(modelDir, eyesMask);
}

uint32_t groupGetSharedMemorySizeEx(const char* modelDir, uint32_t mask) {
    if (isNullOrEmpty(modelDir) || !hasBothEyes(mask)) return 0;

    Cursor pMemory = sizeof(_sGroupShared);
    for (int32_t point = 0; point < pointCount; ++point) {
        _sPointCascade tmp;
        if (hasPoint(mask, point) && !layoutPoint(tmp, modelDir, point, pMemory)) return 0;
    }
    return static_cast<uint32_t>(pMemory);  // fifteen of the largest cascades still fit
}

int16_t groupInitSharedMemory(_sGroupShared* groupShared, const char* modelDir) {
    return groupInitSharedMemoryEx(groupShared, modelDir, eyesMask);
}

int16_t groupInitSharedMemoryEx(_sGroupShared* groupShared, const char* modelDir, uint32_t mask) {
    if (!groupShared) return statusBadShared;
    if (isNullOrEmpty(modelDir) || !hasBothEyes(mask)) return statusBadModel;

    Cursor pMemory = cursorAt(groupShared + 1);
    for (int32_t point = 0; point < pointCount; ++point) {
        if (hasPoint(mask, point) && !layoutPoint(groupShared->cascade[point], modelDir, point, pMemory)) {
            return isEye(point) ? statusBadModel : statusBadShared;
        }
    }
    return static_cast<int16_t>(groupLoadPointModels(*groupShared, modelDir, mask));
}

int32_t groupLoadPointModels(_sGroupShared& groupShared, const char* modelDir, uint32_t mask) {
    for (int32_t point = 0; point < pointCount; ++point) {
        _sPointParam& param = groupShared.param[point];
        setNormalizationDefaults(param);
        if (hasPoint(mask, point) && !loadPoint(groupShared.cascade[point], param, modelDir, point)) {
            groupReleasePointModels(groupShared);
            return statusBadShared;
        }
    }
    groupShared.normalizedFaceSize = computeNormalizedFaceSize(groupShared.param[leftEye]);
    groupShared.mask = mask;
    return statusOk;
}

void groupReleasePointModels(_sGroupShared& groupShared) {
    std::memset(&groupShared, 0, sizeof groupShared);
}

}  // namespace tesmark
