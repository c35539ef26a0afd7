#include "common/matrix_files.h"

#include <cstddef>

#include "common/paths.h"

namespace tesmark {
namespace {

std::size_t elementCount(int32_t rows, int32_t cols) {
    return rows > 0 && cols > 0 ? static_cast<std::size_t>(rows) * cols : 0;
}

template <class T>
void writeBinary(const char* path, const T* data, std::size_t count) {
    const File file = fopenWithDirs(path, "wb", true);
    if (file && count > 0) std::fwrite(data, sizeof(T), count, file.get());
}

template <class T>
void readBinary(T* data, const char* path, std::size_t count) {
    const File file = fopenWithDirs(path, "rb", false);
    if (!file || count == 0) return;
    [[maybe_unused]] const std::size_t read = std::fread(data, sizeof(T), count, file.get());
}

template <class T>
void writeText(const char* path, const T* data, int32_t rows, int32_t cols, const char* format) {
    const File file = fopenWithDirs(path, "w", true);
    for (std::size_t i = 0; file && i < elementCount(rows, cols); ++i) {
        std::fprintf(file.get(), format, data[i]);
        std::fputc((i + 1) % cols == 0 ? '\n' : '\t', file.get());
    }
}

// Passes over form feeds and vertical tabs too, at which skipBlanks stops.
void skipWhiteSpace(std::FILE* stream) {
    [[maybe_unused]] const int converted = std::fscanf(stream, "\n");
}

// `Scanned` is the type that the format reads.
template <class Scanned, class T>
void readText(T* data, const char* path, int32_t rows, int32_t cols, const char* format) {
    const File file = fopenWithDirs(path, "r", false);
    for (std::size_t i = 0; file && i < elementCount(rows, cols); ++i) {
        if (i % cols == 0) skipBlanksAndComments(file.get());
        Scanned value;
        if (std::fscanf(file.get(), format, &value) == 1) data[i] = static_cast<T>(value);
        if ((i + 1) % cols == 0) skipWhiteSpace(file.get());
    }
}

int peek(std::FILE* stream) {
    return std::ungetc(std::fgetc(stream), stream);
}

template <class Predicate>
void skipWhile(std::FILE* stream, Predicate matches) {
    int c = std::fgetc(stream);
    while (c != EOF && matches(c)) c = std::fgetc(stream);
    std::ungetc(c, stream);
}

}  // namespace

void writeBinaryFile(const char* path, const void* data, int32_t byteCount) {
    writeByteBinary(path, static_cast<const uint8_t*>(data), 1, byteCount);
}

void readFloatBinary(float* data, const char* path, int32_t rows, int32_t cols) {
    readBinary(data, path, elementCount(rows, cols));
}

void writeFloatBinary(const char* path, const float* data, int32_t rows, int32_t cols) {
    writeBinary(path, data, elementCount(rows, cols));
}

void readByteBinary(uint8_t* data, const char* path, int32_t rows, int32_t cols) {
    readBinary(data, path, elementCount(rows, cols));
}

void writeByteBinary(const char* path, const uint8_t* data, int32_t rows, int32_t cols) {
    writeBinary(path, data, elementCount(rows, cols));
}

void readDoubleText(double* data, const char* path, int32_t rows, int32_t cols) {
    readText<double>(data, path, rows, cols, "%lf");
}

void writeDoubleText(const char* path, const double* data, int32_t rows, int32_t cols) {
    writeText(path, data, rows, cols, "%0.08lf");
}

void readFloatText(float* data, const char* path, int32_t rows, int32_t cols) {
    readText<float>(data, path, rows, cols, "%f");
}

void writeFloatText(const char* path, const float* data, int32_t rows, int32_t cols) {
    writeText(path, data, rows, cols, "%0.08f");
}

void readIntText(int32_t* data, const char* path, int32_t rows, int32_t cols) {
    readText<int32_t>(data, path, rows, cols, "%d");
}

void writeIntText(const char* path, const int32_t* data, int32_t rows, int32_t cols) {
    writeText(path, data, rows, cols, "%d");
}

void writeUIntText(const char* path, const uint32_t* data, int32_t rows, int32_t cols) {
    writeText(path, data, rows, cols, "%u");
}

void readByteText(uint8_t* data, const char* path, int32_t rows, int32_t cols) {
    readText<int32_t>(data, path, rows, cols, "%d");
}

void writeByteText(const char* path, const uint8_t* data, int32_t rows, int32_t cols) {
    writeText(path, data, rows, cols, "%d");
}

void writeSignedByteText(const char* path, const int8_t* data, int32_t rows, int32_t cols) {
    writeText(path, data, rows, cols, "%d");
}

void writeStringTable(const char* path, const TableCell* cells, int32_t rows, int32_t cols) {
    writeText(path, cells, rows, cols, "%.63s");
}

void writeLineList(const char* path, const ListEntry* entries, int32_t count) {
    writeText(path, entries, count, 1, "%.511s");
}

void readLineList(ListEntry* entries, const char* path, int32_t count) {
    const File file = fopenWithDirs(path, "r", true);
    for (int32_t i = 0; file && i < count; ++i) {
        skipBlanksAndComments(file.get());
        // The rest of a word that is too long is dropped, so that it cannot pass for the next one.
        if (std::fscanf(file.get(), "%511s%*[^ \t\r\n\v\f]", entries[i]) != 1) return;
        skipWhiteSpace(file.get());
    }
}

void skipBlanks(std::FILE* stream) {
    skipWhile(stream, [](int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

void skipLine(std::FILE* stream) {
    skipWhile(stream, [](int c) { return c != '\r' && c != '\n'; });
    skipBlanks(stream);
}

void skipCommentLines(std::FILE* stream) {
    while (peek(stream) == '#') skipLine(stream);
}

void skipBlanksAndComments(std::FILE* stream) {
    skipBlanks(stream);
    skipCommentLines(stream);
}

}  // namespace tesmark
