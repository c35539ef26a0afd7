// Turns a point's candidates into one position and two support counts. Everything here is in the point's
// base frame of width x height, and "near" means within the radius both in x and in y.
#pragma once

#include <cstdint>
#include <utility>

#include "refine/geometry.h"
#include "refine/group_work.h"

namespace tesmark {

using ScoredPoint = std::pair<double, _sPoint>;

// Descending order. A NaN, which a damaged model can produce, goes last, so that the order stays strict.
bool greaterScore(ScoredPoint first, ScoredPoint second);

// Reorders both arrays by descending score. Takes heap memory for the duration.
void sortCandidates(_sPoint* positions, double* scores, int32_t count);

// The candidate's cell whose neighbourhood holds the largest total score, the later one of equals;
// (0, 0) when no total reaches 0.
_sPoint computeVoteCenter(_sGroupWork* pWork, int32_t width, int32_t height, int32_t radius);
_sPoint getVoteCenter(_sGroupWork* pWork, int32_t width, int32_t height, int32_t radius);

// The mean and the number of the gathered candidates, of which there must be one at least.
_sPoint computeNeighborMean(const _sGroupWork* pWork, double& count);
_sPoint getNeighborMean(const _sGroupWork* pWork, double& count);

// The mean of the sorted candidates near the vote centre. Without any it is (0, 0), and countNearCenter
// is left alone.
_sPoint selectCandidatePosition(_sGroupWork* pWork, int32_t width, int32_t height, int32_t radius,
                                const _sPoint& estimate, double& countNearEstimate, double& countNearCenter);

// Sorts the record's candidates and selects among them. Always gives 0.
int32_t selectCandidate(_sGroupWork* pWork, int32_t width, int32_t height, int32_t radius,
                        const _sPoint& estimate, double& countNearEstimate, _sPoint& selected,
                        double& countNearCenter);

}  // namespace tesmark
