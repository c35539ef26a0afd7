#include "common/files.h"

#include "common/platform.h"

namespace tesmark {

bool joinPath(char* out, std::size_t capacity, const char* folder, const char* name) {
    const int length = std::snprintf(out, capacity, "%s%c%s", folder, platform::pathSeparator, name);
    const bool fits = length >= 0 && static_cast<std::size_t>(length) < capacity;
    if (!fits) out[0] = '\0';
    return fits;
}

int32_t readFileBytes(void* buffer, const char* path, int32_t byteCount) {
    const File file(std::fopen(path, "rb"));
    if (!file || byteCount < 0) return -1;
    const auto wanted = static_cast<std::size_t>(byteCount);
    return std::fread(buffer, 1, wanted, file.get()) == wanted ? 0 : -1;
}

bool fileHoldsBytes(const char* path, int32_t byteCount) {
    const File file(std::fopen(path, "rb"));
    return file && std::fseek(file.get(), byteCount - 1, SEEK_SET) == 0 && std::fgetc(file.get()) != EOF;
}

}  // namespace tesmark
