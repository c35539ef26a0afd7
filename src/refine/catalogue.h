// The fifteen points, and every constant of their detectors and searches.
#pragma once

#include <cstddef>
#include <cstdint>

#include "refine/geometry.h"
#include "tesmark.h"

namespace tesmark {

constexpr int32_t pointCount = mouthDownLip + 1;
constexpr int32_t maxPointScales = 5;
constexpr std::size_t modelPathCapacity = 512;

constexpr uint32_t eyesMask = 1u << leftEye | 1u << rightEye;
constexpr uint32_t allPointsMask = (1u << pointCount) - 1;

// Closer eyes, in pixels of their base frame, make a face implausible. It bounds the size of the crops.
constexpr int32_t minEyeDistance = 7;

constexpr bool hasPoint(uint32_t mask, int32_t point) {
    return (mask >> point & 1) != 0;
}

constexpr bool hasBothEyes(uint32_t mask) {
    return (mask & eyesMask) == eyesMask;
}

constexpr bool isEye(int32_t point) {
    return point == leftEye || point == rightEye;
}

// One point's settings. Of a point that is not loaded only the first three are set.
struct _sPointParam {
    int32_t faceSize;  // side of the face square in the eyes' base frame
    double marginX;    // fraction of the face's side that is added left and right
    double marginY;    // and above and below
    char classifierPath[modelPathCapacity];
    int32_t windowWidth;  // of the detector; also how far the search reaches from its centre
    int32_t windowHeight;
    float relX;  // the point's place in the window, from 0 to 1
    float relY;
    int32_t neighborRadius;  // of the vote and the support count
    int32_t eyeDistance;     // that the detector expects, in pixels
    int32_t numScales;
    double scales[maxPointScales];
    uint8_t mirror;  // 1 when the detector looks at the mirror image
};

void setNormalizationDefaults(_sPointParam& param);

// The side of the face square with its margins.
int32_t computeNormalizedFaceSize(const _sPointParam& param);

// The functions below give 0, or -1 for an index above 14, in which case they write nothing.

// The point's model folder. For a bad index `out` holds the models folder alone; for a path that does
// not fit, which gives -1 too, it is empty.
int32_t makeClassifierPath(uint32_t index, const char* modelDir, char (&out)[modelPathCapacity]);

int32_t getWindowSize(uint32_t index, int32_t& width, int32_t& height);
int32_t getRelativePosition(uint32_t index, float& relX, float& relY);
int32_t getNeighborRadius(uint32_t index, int32_t& radius);
int32_t getEyeDistance(uint32_t index, int32_t& distance);
int32_t getScales(uint32_t index, int32_t& count, double (&scales)[maxPointScales]);
int32_t getMirrorFlag(uint32_t index, uint8_t& mirror);

// All six into their fields.
int32_t readCatalogue(uint32_t index, _sPointParam& param);

// The rectangle that reaches one detector window each way from the centre, clipped to an image of
// width x height. It is empty when the centre lies far outside. The mode has no effect.
int32_t computeSearchRegion(uint32_t index, int32_t width, int32_t height, double centerX, double centerY,
                            int32_t eyeWindowMode, Rect& region);

}  // namespace tesmark
