#include "tools/sorting.h"

#include <functional>
#include <utility>

namespace tesmark {
namespace {

struct Range {
    int32_t lo, hi;  // both inside it

    int32_t span() const { return hi - lo; }
};

template <class T, class Less>
void bubbleSort(T* a, Range range, Less less) {
    for (bool swapped = true; swapped && range.span() > 0; --range.hi) {
        swapped = false;
        for (int32_t j = range.lo; j < range.hi; ++j) {
            if (!less(a[j + 1], a[j])) continue;
            std::swap(a[j], a[j + 1]);
            swapped = true;
        }
    }
}

// Partitions around the middle element and gives its final place. Elements equal to it stop both scans,
// which keeps the sides balanced on runs of equal keys.
template <class T, class Less>
int32_t partition(T* a, Range range, Less less) {
    std::swap(a[range.lo], a[range.lo + range.span() / 2]);
    const T pivot = a[range.lo];
    int32_t i = range.lo + 1, j = range.hi;
    for (;;) {
        while (i < j && less(a[i], pivot)) ++i;
        while (j >= i && less(pivot, a[j])) --j;
        if (i >= j) break;
        std::swap(a[i++], a[j--]);
    }
    std::swap(a[range.lo], a[j]);
    return j;
}

template <class T, class Less>
void quickSort(T* a, int32_t count, Less less) {
    constexpr int32_t shortRange = 8;
    if (count < 2) return;

    // Only the larger side is put off, so the range in hand at least halves with every entry.
    Range stack[48] = {{0, count - 1}};
    for (int32_t top = 0; top >= 0;) {
        Range range = stack[top--];
        while (range.span() >= shortRange) {
            const int32_t pivot = partition(a, range, less);
            Range smaller = {range.lo, pivot - 1}, larger = {pivot + 1, range.hi};
            if (smaller.span() > larger.span()) std::swap(smaller, larger);
            stack[++top] = larger;
            range = smaller;
        }
        bubbleSort(a, range, less);
    }
}

template <class Key>
void argSort(int32_t* indices, const Key* keys, int32_t count) {
    for (int32_t i = 0; i < count; ++i) indices[i] = i;
    quickSort(indices, count, [keys](int32_t a, int32_t b) { return keys[a] < keys[b]; });
}

}  // namespace

void quickSortFloat(float* values, int32_t count) {
    quickSort(values, count, std::less<>());
}

void quickSortInt(int32_t* values, int32_t count) {
    quickSort(values, count, std::less<>());
}

void argSortInt(int32_t* indices, const int32_t* keys, int32_t count) {
    argSort(indices, keys, count);
}

void argSortFloat(int32_t* indices, const float* keys, int32_t count) {
    argSort(indices, keys, count);
}

}  // namespace tesmark
