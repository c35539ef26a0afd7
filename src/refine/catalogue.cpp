/*
 * Answers look-ups in a constant table with one row for each facial point, and derives model paths
 * and search rectangles from it. The getters pass a small lambda to withEntry, which checks the
 * index and hands over the row, so a bad index leaves their outputs untouched. readCatalogue
 * chains the getters to fill a point's record. The face size and margins come from
 * setNormalizationDefaults instead, which has to run before computeNormalizedFaceSize reads them.
 */
#include "refine/catalogue.h"

#include <algorithm>
#include <cstring>

#include "common/files.h"
#include "common/numbers.h"

namespace tesmark {
namespace {

// Values past count are 0 and are not scales. In five the steps are about 1.1 apart: the last
// value is 0.909 * 0.909 = 0.826281.
struct ScaleList {
    int32_t count;
    double values[maxPointScales];
};

// The first is the double product 1.1 * 1.1, one step above the double nearest to 1.21.
constexpr ScaleList five = {5, {1.2100000000000002, 1.1, 1.0, 0.909, 0.826281}};
constexpr ScaleList one = {1, {1.0}};

// A row's place is its point's number, so the rows must keep the order of the point constants. The
// name is also the model folder's name, so its spelling has to match the folder on disk.
struct Entry {
    const char* name;
    int32_t windowWidth, windowHeight;
    float relX, relY;
    int32_t neighborRadius;
    int32_t eyeDistance;
    ScaleList scales;
    bool mirror;
};

// clang-format off
constexpr Entry catalogue[pointCount] = {
    // name                  window   position    radius  eyes  scales  mirror
    {"leftEye",              19, 23,  0.5f, 0.5f,  3,      30,   five,  false},
    {"rightEye",             19, 23,  0.5f, 0.5f,  3,      30,   five,  false},
    {"nose",                 25, 25,  0.5f, 0.5f,  3,      30,   one,   false},
    {"mouthLeftCorner",      31, 31,  0.5f, 0.5f,  4,      50,   five,  false},
    {"mouthRightCorner",     31, 31,  0.5f, 0.5f,  4,      50,   five,  false},
    {"mouthCenter",          25, 25,  0.5f, 0.5f,  3,      30,   five,  false},
    {"leftEyeOutterCorner",  35, 41,  0.5f, 0.5f,  4,      50,   five,  true},
    {"leftEyeInnerCorner",   31, 37,  0.5f, 0.5f,  2,      50,   five,  false},
    {"rightEyeInnerCorner",  31, 37,  0.5f, 0.5f,  2,      50,   five,  true},
    {"rightEyeOutterCorner", 35, 41,  0.5f, 0.5f,  4,      50,   five,  false},
    {"leftEyeBrow",          21, 21,  0.5f, 0.7f,  3,      30,   one,   false},
    {"rightEyeBrow",         21, 21,  0.5f, 0.7f,  3,      30,   one,   true},
    {"chin",                 25, 25,  0.5f, 0.5f,  3,      30,   one,   false},
    {"mouthUpLip",           21, 10,  0.5f, 0.5f,  4,      50,   five,  false},
    {"mouthDownLip",         21, 10,  0.5f, 0.5f,  4,      50,   five,  false},
};
// clang-format on

template <class Read>
int32_t withEntry(uint32_t index, Read read) {
    // A negative number cast to unsigned is refused here too: -1 becomes 4294967295, far above 14.
    if (index >= pointCount) return -1;
    read(catalogue[index]);
    return 0;
}

}  // namespace

void setNormalizationDefaults(_sPointParam& param) {
    param.faceSize = 64;
    param.marginX = 0.2;
    param.marginY = 0.2;
}

int32_t computeNormalizedFaceSize(const _sPointParam& param) {
    // With the defaults this is 64 * (2 * 0.2 + 1) = 89.6, cut to 89.
    return truncateToInt(param.faceSize * (2 * param.marginX + 1.0));
}

int32_t makeClassifierPath(uint32_t index, const char* modelDir, char (&out)[modelPathCapacity]) {
    if (index < pointCount) return joinPath(out, modelDir, catalogue[index].name) ? 0 : -1;
    // The terminator needs a byte as well, so the longest folder copied here has 511 characters.
    std::strcpy(out, std::strlen(modelDir) < sizeof out ? modelDir : "");
    return -1;
}

int32_t getWindowSize(uint32_t index, int32_t& width, int32_t& height) {
    return withEntry(index, [&](const Entry& entry) {
        width = entry.windowWidth;
        height = entry.windowHeight;
    });
}

int32_t getRelativePosition(uint32_t index, float& relX, float& relY) {
    return withEntry(index, [&](const Entry& entry) {
        relX = entry.relX;
        relY = entry.relY;
    });
}

int32_t getNeighborRadius(uint32_t index, int32_t& radius) {
    return withEntry(index, [&](const Entry& entry) { radius = entry.neighborRadius; });
}

int32_t getEyeDistance(uint32_t index, int32_t& distance) {
    return withEntry(index, [&](const Entry& entry) { distance = entry.eyeDistance; });
}

int32_t getScales(uint32_t index, int32_t& count, double (&scales)[maxPointScales]) {
    return withEntry(index, [&](const Entry& entry) {
        count = entry.scales.count;
        // Copies count values only; the rest of scales keeps what it held.
        std::copy_n(entry.scales.values, count, scales);
    });
}

int32_t getMirrorFlag(uint32_t index, uint8_t& mirror) {
    return withEntry(index, [&](const Entry& entry) { mirror = entry.mirror; });
}

int32_t readCatalogue(uint32_t index, _sPointParam& param) {
    getWindowSize(index, param.windowWidth, param.windowHeight);
    getRelativePosition(index, param.relX, param.relY);
    getNeighborRadius(index, param.neighborRadius);
    getEyeDistance(index, param.eyeDistance);
    getScales(index, param.numScales, param.scales);
    // The look-ups all test the same index, so the last result speaks for the others.
    return getMirrorFlag(index, param.mirror);
}

int32_t computeSearchRegion(uint32_t index, int32_t width, int32_t height, double centerX, double centerY,
                            int32_t /*eyeWindowMode*/, Rect& region) {
    return withEntry(index, [&](const Entry& entry) {
        // For the nose, with a 25 x 25 window and its centre at (100, 10), this runs from (75,
        // -15) to (125, 35); the intersection then cuts off the rows above the image.
        const Rect reach = {
            truncateToInt(centerX - entry.windowWidth), truncateToInt(centerY - entry.windowHeight),
            truncateToInt(centerX + entry.windowWidth), truncateToInt(centerY + entry.windowHeight)};
        region = intersection(reach, wholeImage(width, height));
    });
}

}  // namespace tesmark
