#include "common/check.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace tesmark {

void failAssertion(const char* expression, const char* file, int line) {
    std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", expression, file, line);
    std::abort();
}

void checkOrDie(int32_t failed, const char* function, const char* format, ...) {
    if (failed != 1) return;

    char message[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);

    std::printf("\n");
    std::printf("%s() error!\n", function);
    std::printf("\t %s\n", message);
    std::exit(EXIT_FAILURE);
}

}  // namespace tesmark
