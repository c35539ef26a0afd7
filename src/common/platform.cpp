#include "common/platform.h"

#ifdef _WIN32

#include <direct.h>
#include <io.h>
#include <malloc.h>

namespace tesmark::platform {

void* allocateAligned(std::size_t size, std::size_t alignment) {
    return _aligned_malloc(size, alignment);
}

void releaseAligned(void* block) {
    _aligned_free(block);
}

bool pathExists(const char* path) {
    return _access(path, 0) == 0;
}

void createFolder(const char* path) {
    _mkdir(path);
}

}  // namespace tesmark::platform

#else  // POSIX

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace tesmark::platform {

void* allocateAligned(std::size_t size, std::size_t alignment) {
    void* block = nullptr;
    return posix_memalign(&block, alignment, size) == 0 ? block : nullptr;
}

void releaseAligned(void* block) {
    std::free(block);
}

bool pathExists(const char* path) {
    return access(path, F_OK) == 0;
}

void createFolder(const char* path) {
    mkdir(path, 0777);
}

}  // namespace tesmark::platform

#endif
