// Heap memory that starts zero-filled and aligned to 16 bytes.
#pragma once

#include <cstddef>

namespace tesmark {

// Null when the heap cannot supply the block. Only freeAligned may release it.
void* allocZeroed(std::size_t size);
void freeAligned(void* memory);

}  // namespace tesmark
