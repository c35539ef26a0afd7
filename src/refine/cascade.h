// One point's detector: a boosted cascade of rectangle features, and its three model files.
//
// Its arrays in the shared block, each at a multiple of 8:
//
//   | stages | chain table 0 | ... | chain table n-2 | features of all n stages |
//
// Chain table s has a row of 41 values for every feature of stages 0..s. Stage s + 1 counts each of
// those features again through it, by the bin that the feature has already fallen into.
#pragma once

#include <cstdint>

#include "common/carving.h"

namespace tesmark {

constexpr int32_t cascadeSlotCount = 1;
constexpr int32_t maxCascadeStages = 51;
constexpr int32_t maxCascadeFeatures = 20'000;
constexpr int32_t lastBin = 40;
constexpr int32_t binsPerFeature = lastBin + 1;
constexpr int32_t maxStageThresholds = 3;  // room in the records; the files hold one

// A feature of any other type loads too, and has one constant response.
enum FeatureType : uint8_t {
    twoRectangles = 2,
    threeParts = 3,
    checkerboard = 4,
    sixParts = 6,  // gets part sizes, but responds as an unknown type does
};

// Coordinates are relative to the detector window.
struct _sCascadeFeature {
    int32_t x1, y1;  // corner of the first rectangle
    int32_t x2, y2;  // corner of the second, for twoRectangles
    int32_t height, width;
    int32_t vertical;        // twoRectangles: one above the other
    int32_t thirdsByHeight;  // threeParts: one above the other
    uint8_t type;
    uint16_t binCount;
    float upper, lower;                              // the responses that map to bins binCount and 0
    float bins[binsPerFeature][maxStageThresholds];  // 0 past binCount
    float scale;                                     // bins per unit of response
    int8_t partHeight, partWidth;
};

struct _sCascadeStage {
    _sCascadeFeature* firstFeature;
    int32_t numFeatures;
    double threshold[maxStageThresholds];
    int32_t mserial;  // this and the spare fields are kept from the file but not used
    int32_t spareInt;
    int32_t binCount;
    double spareDouble;
    int32_t numThresholds;
};

struct _sPointCascade {
    int32_t windowWidth, windowHeight;
    float relX, relY;  // the point's place in the window, from 0 to 1
    int32_t windowArea;
    _sCascadeStage* stages[cascadeSlotCount];
    _sCascadeFeature* features[cascadeSlotCount];
    float* chainTables[cascadeSlotCount][maxCascadeStages - 1];
    int32_t numOfNode[cascadeSlotCount];  // the number of stages
};

// Places the arrays of the cascade in `folder` at the cursor and gives the bytes that they take, a
// multiple of 8. It reads CasInfo.dat alone. Failures:
//   -1 the file cannot be opened   -2 no stages   -3 too many stages   -4 the file is short or damaged
int32_t layoutCascade(_sPointCascade& cascade, const char* folder, int32_t slot, Cursor cursor);

// Fills the arrays that layoutCascade placed for the same files and gives 0. Failures clear the record:
//   -1, -2, -3 CasInfo.dat, Features.dat, BinInfo.dat cannot be opened
//   -4 no stages   -5 too many stages   -6 a file is short or damaged
int32_t loadCascade(_sPointCascade& cascade, const char* folder, int32_t slot);

// Sets the window and loads the cascade. Gives 0, or -1 with the record cleared when the load fails or a
// feature could look outside a scanned image.
int32_t initPointCascade(_sPointCascade& cascade, const char* folder, int32_t windowWidth,
                         int32_t windowHeight, float relX, float relY);

void clearPointCascade(_sPointCascade& cascade);

}  // namespace tesmark
