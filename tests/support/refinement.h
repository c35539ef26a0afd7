// The refinement's two records on their own, loaded with one cascade of interest.
#pragma once

#include <stdexcept>

#include "refine/group_work.h"
#include "support/host.h"
#include "support/scratch.h"
#include "support/small_models.h"

namespace tesmark::support {

// The eyes, which are always loaded, accept everything unless one of them is the point.
class Refinement {
public:
    Refinement(int32_t point, const CascadeData& cascade) : point_(point) {
        const ScratchFolder folder;
        for (const int32_t eye : {leftEye, rightEye}) {
            writeCascade(folder / pointNames[eye], acceptingCascade());
        }
        writeCascade(folder / pointNames[point], cascade);

        const uint32_t mask = eyesMask | 1u << point;
        shared_ = Block(groupGetSharedMemorySizeEx(folder.path().c_str(), mask));
        if (groupInitSharedMemoryEx(&shared(), folder.path().c_str(), mask) != statusOk) {
            throw std::runtime_error("cascade refused");
        }
        work_ = Block(groupGetWorkMemorySize(&shared()));
        groupInitWorkMemory(&shared(), work());
    }

    int32_t point() const { return point_; }
    _sGroupShared& shared() { return *static_cast<_sGroupShared*>(shared_.data()); }
    const _sPointCascade& cascade() { return shared().cascade[point_]; }
    _sGroupWork* work() { return static_cast<_sGroupWork*>(work_.data()); }

private:
    int32_t point_;
    Block shared_{0}, work_{0};
};

}  // namespace tesmark::support
