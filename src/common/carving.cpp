#include "common/carving.h"

#include <cstring>

namespace tesmark {

Cursor takeMemory(std::size_t size, Cursor& cursor) {
    const Cursor start = alignUp8(cursor);
    cursor = start + size;
    return start;
}

Cursor takeArray(std::size_t count, std::size_t elementSize, Cursor& cursor) {
    return takeMemory(count * elementSize, cursor);
}

Cursor take2DArray(int32_t rows, std::size_t columns, std::size_t elementSize, int32_t writePointers,
                   Cursor& cursor) {
    const Cursor pointers = takeArray(rows > 0 ? rows : 0, sizeof(void*), cursor);
    for (int32_t r = 0; r < rows; ++r) {
        void* const row = reinterpret_cast<void*>(takeArray(columns, elementSize, cursor));
        // Copied as bytes, since the entries are read back as pointers to the element type.
        if (writePointers == 1) std::memcpy(reinterpret_cast<void**>(pointers) + r, &row, sizeof row);
    }
    return pointers;
}

}  // namespace tesmark
