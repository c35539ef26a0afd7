// The estimator file. It is read whole into the shared block and used in place, so these records are
// the file format, unread bytes included.
//
//   0          22,394,880  22,397,040  22,397,080  37,949,080                       37,949,348
//   | leafTable | stageBias | reserved  | trees     | counts, mean shape, box, offset |
#pragma once

#include <cstddef>
#include <cstdint>

#include "estimator/shape.h"

namespace tesmark {

constexpr int32_t maxEstimatorStages = 10;
constexpr int32_t maxTreesPerLandmark = 12;
constexpr int32_t maxTreesPerStage = landmarkCount * maxTreesPerLandmark;
constexpr int32_t maxTreeNodes = 63;
constexpr int32_t maxTreeLeaves = 32;
constexpr int32_t leafRowsPerStage = maxTreesPerStage * maxTreeLeaves;
constexpr int32_t boxCornerCount = 4;

// A walk reads `nexts`, `terminate`, `locs`, `threshold` and `d`. The rest is the trainer's record.
struct _sTreeNode {
    static constexpr int32_t internal = -1;

    int32_t id = 0;
    int32_t prev = 0;       // the parent, -1 for the root
    int32_t nexts[2] = {};  // the child for each result of the split test
    int32_t terminate = 0;  // `internal`, or the leaf's number
    int32_t locs[4] = {};   // two offsets (dx, dy) from the landmark, in the mean-shape frame
    float threshold = 0;    // on the difference of the two pixels; acts truncated toward zero
    float dp[2] = {};       // mean displacement of the samples that came here
    float loss = 0;         // their squared distances from dp, summed
    int32_t count = 0;      // their number
    int32_t countL = 0;     // those sent to nexts[0]
    int32_t countR = 0;     // those sent to nexts[1]
    int32_t countAll = 0;   // countL + countR
    int32_t depth = 0;      // 1 for the root
    int32_t d = 0;          // a leaf's row in the stage's leaf table

    bool isLeaf() const { return terminate != internal; }
};

struct _sTree {
    _sTreeNode nodes[maxTreeNodes];  // node 0 is the root
    int32_t noOfNodes = 0;
    int32_t noOfLeafs = 0;
    int32_t depth = 0;  // of the deepest node that a split made
};

// Increments, offsets and the box are in the frame of the mean shape, whose unit is a context pixel.
struct _sEstimatorModel {
    _sShape leafTable[maxEstimatorStages][leafRowsPerStage];
    _sShape stageBias[maxEstimatorStages];
    uint8_t reservedAfterBias[40];
    _sTree trees[maxEstimatorStages][maxTreesPerStage];  // tree k of landmark l: l * treesPerLandmark + k
    int32_t numStages;
    int32_t treesPerLandmark;
    _sShape meanShape;
    float boxPoints[2 * boxCornerCount];
    FloatPoint meanShapeOffset;  // where the frame's origin lies in the context
    uint8_t reservedAtEnd[4];
};

static_assert(sizeof(_sShape) == 216 && sizeof(_sTreeNode) == 76 && sizeof(_sTree) == 4'800);
static_assert(offsetof(_sTreeNode, terminate) == 16 && offsetof(_sTreeNode, threshold) == 36);
static_assert(offsetof(_sEstimatorModel, stageBias) == 22'394'880);
static_assert(offsetof(_sEstimatorModel, trees) == 22'397'080);
static_assert(offsetof(_sEstimatorModel, numStages) == 37'949'080);
static_assert(offsetof(_sEstimatorModel, boxPoints) == 37'949'304);
static_assert(sizeof(_sEstimatorModel) == 37'949'348);

// Whether the counts are in range and every walk stays inside its tree and ends at a row of the leaf
// table. Whatever no walk can reach may hold anything.
bool isSafeToWalk(const _sEstimatorModel& model);

}  // namespace tesmark
