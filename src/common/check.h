// Checks that end the process. They guard our own invariants; a fault of the host or of a model file
// is answered with a status code instead.
#pragma once

#include <cstdint>

#include "common/platform.h"

// Stays on in every build. Its message is the expression as written.
#define TESMARK_ASSERT(condition) \
    ((condition) ? void() : ::tesmark::failAssertion(#condition, __FILE__, __LINE__))

namespace tesmark {

[[noreturn]] void failAssertion(const char* expression, const char* file, int line);

// When `failed` is exactly 1, reports the function and the message on the standard output and exits
// with a failure code. The message is cut at 511 characters.
void checkOrDie(int32_t failed, const char* function, const char* format, ...) TESMARK_PRINTF(3, 4);

}  // namespace tesmark
