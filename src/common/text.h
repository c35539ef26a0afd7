// The log, a line reader and bounded formatting. They keep process-wide state and serve one thread.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "common/platform.h"

namespace tesmark {

// The file that logPrintf uses when it is given none. Empty, as it is at first, means no file.
const char* getDefaultLogFile();
void setDefaultLogFile(const char* fileName);

// Appends to a log file, creating its folders, and echoes to the standard output. A CR in the format
// reaches the console as it is and the file as a line end, so progress lines suit both.
void logPrintf(const char* fileName, const char* format, ...) TESMARK_PRINTF(2, 3);

// Reads at most bufferSize - 1 characters of a line; the empty text at the end of the file.
void readTextLine(char* buffer, int32_t bufferSize, std::FILE* stream, int32_t stripLineEnd);

// Where formatTo writes: a character array, whose size comes along, or for nullptr a process-wide
// buffer of 1,024 bytes.
struct TextBuffer {
    template <std::size_t size>
    TextBuffer(char (&array)[size]) : text(array), capacity(size) {}
    TextBuffer(std::nullptr_t);

    char* text;
    std::size_t capacity;
};

// Formats into the buffer, cutting the text to fit, and returns it. An argument may point into the buffer.
char* formatTo(TextBuffer buffer, const char* format, ...) TESMARK_PRINTF(2, 3);
char* formatListTo(TextBuffer buffer, const char* format, va_list arguments) TESMARK_PRINTF(2, 0);

}  // namespace tesmark
