// A program of its own, since it is linked with the library's allocation operators.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <new>

// Has the sanitizer's heap fail as the real one does.
extern "C" __attribute__((visibility("default"))) const char* __asan_default_options() {
    return "allocator_may_return_null=1";
}

namespace {

TEST(AllocationOperators, GiveZeroedAlignedMemoryEvenWhenItIsReused) {
    for (const std::size_t size : {0, 1, 200, 200, 200}) {
        auto* const block = static_cast<uint8_t*>(operator new(size));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
        EXPECT_TRUE(std::all_of(block, block + size, [](uint8_t byte) { return byte == 0; }));
        std::fill_n(static_cast<volatile uint8_t*>(block), size, 0xFF);
        operator delete(block);
    }
}

TEST(AllocationOperators, ThrowWhenTheHeapFails) {
    const volatile std::size_t tooMuch = SIZE_MAX / 2;
    EXPECT_THROW(operator delete(operator new(tooMuch)), std::bad_alloc);
}

}  // namespace
