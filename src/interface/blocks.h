// The two blocks that the host owns.
//
//   shared   | _sSharedMemory | _sEstimatorModel | _sGroupShared and its cascades |
//   work     | _sLocateWork   | _sGroupWork and its buffers |
//
// Each block's first record lies at its very first byte, where the exports find it, however that is
// aligned. Everything after it starts at a multiple of 8.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "estimator/model.h"
#include "estimator/normalize.h"
#include "refine/group_shared.h"
#include "refine/group_work.h"

namespace tesmark {

// A field that may lie at any address.
template <class T>
class Unaligned {
public:
    T load() const {
        T value;
        std::memcpy(&value, bytes_, sizeof value);
        return value;
    }

    void store(const T& value) { std::memcpy(bytes_, &value, sizeof value); }

private:
    unsigned char bytes_[sizeof(T)];
};

struct _sSharedMemory {
    Unaligned<const _sEstimatorModel*> estimator;
    Unaligned<const _sGroupShared*> groupShared;  // null unless the whole block is loaded
};

using PointArray = std::array<_sIntPoint, pointCount>;
using CountArray = std::array<int32_t, pointCount>;

// What the last locate call found. Only pWork carries over to the next.
struct _sLocateWork {
    uint8_t context[contextPixels];
    Unaligned<Matrix3x3> H;  // from the image to the context
    Unaligned<FloatRect> faceRect;
    Unaligned<_sShape> shape;              // in image pixels
    Unaligned<PointArray> points;          // the estimates
    Unaligned<CountArray> confidence;      // detections near each estimate
    Unaligned<PointArray> detectedPoints;  // the refined positions
    Unaligned<CountArray> centerCounts;    // detections near each vote centre
    Unaligned<_sGroupWork*> pWork;
};

static_assert(alignof(_sSharedMemory) == 1 && alignof(_sLocateWork) == 1);
static_assert(sizeof(_sSharedMemory) == 2 * sizeof(void*));
static_assert(sizeof(void*) != 4 || sizeof(_sLocateWork) == 66'168);

// Null for a missing block and for one whose initialisation failed.
inline const _sGroupShared* loadedPointModels(const void* shared) {
    return shared ? static_cast<const _sSharedMemory*>(shared)->groupShared.load() : nullptr;
}

// Null for a missing block.
inline _sGroupWork* groupWorkOf(void* work) {
    return work ? static_cast<_sLocateWork*>(work)->pWork.load() : nullptr;
}

}  // namespace tesmark
