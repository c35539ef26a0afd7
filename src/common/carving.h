// Divides a block that the host owns into pieces.
//
// A layout is a fixed sequence of takes, run twice. The size pass starts its cursor at 0 and touches
// no memory; the real pass starts it at the block's address. Every piece starts at a multiple of 8, so
// in an unaligned block the real pass ends up to 7 bytes later than the size pass did.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tesmark {

// An address in the real pass, an offset in the size pass.
using Cursor = std::uintptr_t;

constexpr std::size_t carvingAlignment = 8;

constexpr Cursor alignUp8(Cursor value) {
    return (value + carvingAlignment - 1) / carvingAlignment * carvingAlignment;
}

// Each take returns the start of its piece and leaves the cursor at the piece's end.
Cursor takeMemory(std::size_t size, Cursor& cursor);
Cursor takeArray(std::size_t count, std::size_t elementSize, Cursor& cursor);

// Takes an array of row pointers, then each row. The pointers are filled in only when writePointers
// is exactly 1.
Cursor take2DArray(int32_t rows, std::size_t columns, std::size_t elementSize, int32_t writePointers,
                   Cursor& cursor);

constexpr std::size_t usedMemory(Cursor start, Cursor end) {
    return end - start;
}

inline Cursor cursorAt(const void* address) {
    return reinterpret_cast<Cursor>(address);
}

// The typed forms. In a size pass their results must not be dereferenced.
template <class T>
T* takeArrayOf(std::size_t count, Cursor& cursor) {
    static_assert(alignof(T) <= carvingAlignment);
    return reinterpret_cast<T*>(takeArray(count, sizeof(T), cursor));
}

template <class T>
T** take2DArrayOf(int32_t rows, std::size_t columns, bool writePointers, Cursor& cursor) {
    return reinterpret_cast<T**>(take2DArray(rows, columns, sizeof(T), writePointers, cursor));
}

}  // namespace tesmark
