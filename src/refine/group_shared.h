// The refinement's region of the shared block. Once loaded it is only read.
//
//   | _sGroupShared | cascade of the first loaded point | ... | cascade of the last |
#pragma once

#include <cstdint>

#include "refine/cascade.h"
#include "refine/catalogue.h"

namespace tesmark {

struct alignas(carvingAlignment) _sGroupShared {
    uint32_t mask;  // the loaded points; written last, as the host gave it
    _sPointCascade cascade[pointCount];
    int32_t normalizedFaceSize;  // side of the eyes' base frame
    _sPointParam param[pointCount];
};

static_assert(sizeof(_sGroupShared) % carvingAlignment == 0, "the cascades follow without padding");

// modelDir holds one folder for each point. The plain forms stand for the two eyes, which a mask must hold.

// The bytes of the region, or 0 when it cannot be sized.
uint32_t groupGetSharedMemorySize(const char* modelDir);
uint32_t groupGetSharedMemorySizeEx(const char* modelDir, uint32_t mask);

// Lays the region out over that many aligned bytes and loads it. statusBadModel for a missing folder,
// a mask without the eyes or an eye that cannot be laid out; statusBadShared for any other failure.
int16_t groupInitSharedMemory(_sGroupShared* groupShared, const char* modelDir);
int16_t groupInitSharedMemoryEx(_sGroupShared* groupShared, const char* modelDir, uint32_t mask);

// Loads a region that is laid out. 0, or statusBadShared with the region released.
int32_t groupLoadPointModels(_sGroupShared& groupShared, const char* modelDir, uint32_t mask);

// Zeroes the header, so that no point counts as loaded.
void groupReleasePointModels(_sGroupShared& groupShared);

}  // namespace tesmark
