// The shared library's own allocation operators. The version script keeps them local to it, and no
// static library holds this file, so they never replace a host's.
#include <new>

#include "common/allocation.h"

void* operator new(std::size_t size) {
    if (void* const memory = tesmark::allocZeroed(size)) return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    tesmark::freeAligned(memory);
}

// The runtime's versions of the other forms would forward to the host's operators, not to ours.

void* operator new[](std::size_t size) {
    return operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return tesmark::allocZeroed(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return tesmark::allocZeroed(size);
}

void operator delete[](void* memory) noexcept {
    tesmark::freeAligned(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    tesmark::freeAligned(memory);
}

void operator delete[](void* memory, std::size_t) noexcept {
    tesmark::freeAligned(memory);
}
