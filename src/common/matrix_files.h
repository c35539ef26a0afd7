// Matrices, text tables and word lists in files, for development work.
//
// A matrix lies row by row without gaps. Its binary form is those bytes; its text form has a line for each
// row and a tab between values, and may have blank lines and # comments before any row.
//
// Nothing is reported. Writers create the path's folders. Readers leave what they cannot read unchanged.
// With a count below 1 no data is touched.
#pragma once

#include <cstdint>
#include <cstdio>

namespace tesmark {

using TableCell = char[64];
using ListEntry = char[512];

void writeBinaryFile(const char* path, const void* data, int32_t byteCount);
void readFloatBinary(float* data, const char* path, int32_t rows, int32_t cols);
void writeFloatBinary(const char* path, const float* data, int32_t rows, int32_t cols);
void readByteBinary(uint8_t* data, const char* path, int32_t rows, int32_t cols);
void writeByteBinary(const char* path, const uint8_t* data, int32_t rows, int32_t cols);

// Real numbers are written with eight decimals. A byte is read as the low eight bits of an integer.
void readDoubleText(double* data, const char* path, int32_t rows, int32_t cols);
void writeDoubleText(const char* path, const double* data, int32_t rows, int32_t cols);
void readFloatText(float* data, const char* path, int32_t rows, int32_t cols);
void writeFloatText(const char* path, const float* data, int32_t rows, int32_t cols);
void readIntText(int32_t* data, const char* path, int32_t rows, int32_t cols);
void writeIntText(const char* path, const int32_t* data, int32_t rows, int32_t cols);
void writeUIntText(const char* path, const uint32_t* data, int32_t rows, int32_t cols);
void readByteText(uint8_t* data, const char* path, int32_t rows, int32_t cols);
void writeByteText(const char* path, const uint8_t* data, int32_t rows, int32_t cols);
void writeSignedByteText(const char* path, const int8_t* data, int32_t rows, int32_t cols);
void writeStringTable(const char* path, const TableCell* cells, int32_t rows, int32_t cols);

// The list is written as lines but read as words, each cut to its entry. Reading creates the folders too.
void writeLineList(const char* path, const ListEntry* entries, int32_t count);
void readLineList(ListEntry* entries, const char* path, int32_t count);

void skipBlanks(std::FILE* stream);
void skipLine(std::FILE* stream);  // and the blanks after it
void skipCommentLines(std::FILE* stream);
void skipBlanksAndComments(std::FILE* stream);

}  // namespace tesmark
