#include "common/allocation.h"

#include <algorithm>
#include <cstring>

#include "common/platform.h"

namespace tesmark {

void* allocZeroed(std::size_t size) {
    constexpr std::size_t alignment = 16;
    // An empty block gets an address too, so that null always means failure.
    void* const memory = platform::allocateAligned(std::max<std::size_t>(size, 1), alignment);
    if (memory) std::memset(memory, 0, size);
    return memory;
}

void freeAligned(void* memory) {
    platform::releaseAligned(memory);
}

}  // namespace tesmark
