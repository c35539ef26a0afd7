// Ascending sorts that neither allocate nor recurse. They are not stable. Among floats a NaN spoils the
// order but is safe.
#pragma once

#include <cstdint>

namespace tesmark {

void quickSortFloat(float* values, int32_t count);
void quickSortInt(int32_t* values, int32_t count);

// Fill `indices` with the order of the keys, which stay where they are.
void argSortInt(int32_t* indices, const int32_t* keys, int32_t count);
void argSortFloat(int32_t* indices, const float* keys, int32_t count);

}  // namespace tesmark
