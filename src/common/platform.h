// All that differs between POSIX and Windows, except the export macro and the calling convention,
// which a host needs too and so finds in tesmark.h.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#if defined(__BYTE_ORDER__)
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "model files are little-endian and used in place");
#endif

// Has the compiler check a printf-like function's arguments. Positions count from 1.
#ifdef _WIN32
#define TESMARK_PRINTF(format_, first) __attribute__((format(gnu_printf, format_, first)))
#else
#define TESMARK_PRINTF(format_, first) __attribute__((format(printf, format_, first)))
#endif

namespace tesmark::platform {

#ifdef _WIN32
constexpr char pathSeparator = '\\';
#else
constexpr char pathSeparator = '/';
#endif

// Null when the heap cannot supply the block. Only releaseAligned may release it.
void* allocateAligned(std::size_t size, std::size_t alignment);
void releaseAligned(void* block);

bool pathExists(const char* path);

// Creates one folder, without its parents. A failure shows when the folder is used.
void createFolder(const char* path);

// Starts a program with one option and without a shell, pipes the input to it and waits for its end. False
// when it cannot be started. A program that stops reading early does the caller no harm.
bool pipeToProgram(const std::string& program, const std::string& option, std::string_view input);

const char* defaultPlotProgram();

// On POSIX it lies in a private temporary folder that lasts until the process ends; empty if there is none.
std::string defaultPlotDataFile();

}  // namespace tesmark::platform
