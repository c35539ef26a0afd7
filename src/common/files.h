// What the model loaders need of the file system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace tesmark {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// A stream that closes with its scope; null when it could not be opened.
using File = std::unique_ptr<std::FILE, FileCloser>;

inline bool isNullOrEmpty(const char* text) {
    return text == nullptr || *text == '\0';
}

// Writes the folder, the platform's separator and the name. A path that does not fit is never cut
// short: `out` becomes empty and the result is false.
bool joinPath(char* out, std::size_t capacity, const char* folder, const char* name);

template <std::size_t capacity>
bool joinPath(char (&out)[capacity], const char* folder, const char* name) {
    return joinPath(out, capacity, folder, name);
}

// Reads the first byteCount bytes of a file with one request. 0, or -1 when the file cannot be opened
// or holds fewer.
int32_t readFileBytes(void* buffer, const char* path, int32_t byteCount);

// Whether a file can be opened and holds at least byteCount bytes, which must be 1 or more.
bool fileHoldsBytes(const char* path, int32_t byteCount);

}  // namespace tesmark
