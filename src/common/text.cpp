#include "common/text.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/paths.h"

namespace tesmark {
namespace {

char formatBuffer[1024];

std::string& defaultLogFile() {
    static std::string fileName;
    return fileName;
}

void appendToLog(const char* fileName, const char* format, va_list arguments) {
    const File file = fopenWithDirs(fileName, "a", true);
    if (!file) return;
    std::string line(format);
    std::replace(line.begin(), line.end(), '\r', '\n');
    std::vfprintf(file.get(), line.c_str(), arguments);
}

}  // namespace

const char* getDefaultLogFile() {
    return defaultLogFile().c_str();
}

void setDefaultLogFile(const char* fileName) {
    defaultLogFile() = fileName ? fileName : "";
}

void logPrintf(const char* fileName, const char* format, ...) {
    if (!fileName) fileName = getDefaultLogFile();

    va_list arguments;
    va_start(arguments, format);
    if (!isNullOrEmpty(fileName)) appendToLog(fileName, format, arguments);
    va_end(arguments);

    va_start(arguments, format);
    std::vprintf(format, arguments);
    va_end(arguments);
}

void readTextLine(char* buffer, int32_t bufferSize, std::FILE* stream, int32_t stripLineEnd) {
    if (bufferSize < 1) return;
    if (!std::fgets(buffer, bufferSize, stream)) buffer[0] = '\0';
    if (!stripLineEnd) return;

    const std::size_t length = std::strlen(buffer);
    for (std::size_t back = 1; back <= std::min<std::size_t>(length, 2); ++back) {
        char& c = buffer[length - back];
        if (c == '\r' || c == '\n') c = '\0';
    }
}

TextBuffer::TextBuffer(std::nullptr_t) : TextBuffer(formatBuffer) {}

char* formatTo(TextBuffer buffer, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    formatListTo(buffer, format, arguments);
    va_end(arguments);
    return buffer.text;
}

char* formatListTo(TextBuffer buffer, const char* format, va_list arguments) {
    std::string scratch(buffer.capacity, '\0');
    std::vsnprintf(scratch.data(), scratch.size(), format, arguments);
    return std::strcpy(buffer.text, scratch.c_str());
}

}  // namespace tesmark
