#include "refine/vote.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "common/check.h"
#include "common/numbers.h"

namespace tesmark {
namespace {

void castVotes(_sGroupWork* pWork, int32_t width, int32_t height) {
    for (int32_t x = 0; x < width; ++x) {
        std::fill_n(pWork->center[x], height, 0.0f);
        std::fill_n(pWork->centerVisited[x], height, uint8_t{1});
    }
    for (int32_t k = 0; k < pWork->candidatesNum; ++k) {
        const int32_t centerX = roundHalfUp(toFloat(pWork->candidates[k].x));
        const int32_t centerY = roundHalfUp(toFloat(pWork->candidates[k].y));
        pWork->candidatesCellX[k] = centerX;
        pWork->candidatesCellY[k] = centerY;
        TESMARK_ASSERT(( centerX >= 0 ) && ( centerX < pWork->centerSize1D ) && ( centerY >= 0 ) && ( centerY < pWork->centerSize2D ));
        float& cell = pWork->center[centerX][centerY];
        cell = toFloat(cell + pWork->candidatesScore[k]);
    }
}

float sumCells(const float* const* center, const Rect& cells) {
    float sum = 0;
    for (int32_t x = cells.x0; x <= cells.x1; ++x) {
        for (int32_t y = cells.y0; y <= cells.y1; ++y) sum += center[x][y];
    }
    return sum;
}

// Lists the candidates near a position in centerFace, and says whether there are any.
bool gatherAround(_sGroupWork* pWork, const _sPoint& position, int32_t radius) {
    pWork->centerFaceNum = 0;
    for (int32_t k = 0; k < pWork->candidatesNum; ++k) {
        const _sPoint& candidate = pWork->candidates[k];
        if (std::fabs(candidate.x - position.x) <= radius && std::fabs(candidate.y - position.y) <= radius) {
            TESMARK_ASSERT(pWork->centerFaceNum < pWork->centerFaceSize);
            pWork->centerFace[pWork->centerFaceNum] = candidate;
            pWork->centerFaceScore[pWork->centerFaceNum++] = pWork->candidatesScore[k];
        }
    }
    return pWork->centerFaceNum > 0;
}

}  // namespace

bool greaterScore(ScoredPoint first, ScoredPoint second) {
    return !(first.first <= second.first) && !std::isnan(first.first);
}

void sortCandidates(_sPoint* positions, double* scores, int32_t count) {
    std::vector<ScoredPoint> candidatesVec(count);
    for (int32_t i = 0; i < count; ++i) candidatesVec[i] = {scores[i], positions[i]};
    std::sort(candidatesVec.begin(), candidatesVec.end(), greaterScore);
    for (int32_t i = 0; i < count; ++i) std::tie(scores[i], positions[i]) = candidatesVec[i];
}

_sPoint computeVoteCenter(_sGroupWork* pWork, int32_t width, int32_t height, int32_t radius) {
    TESMARK_ASSERT(( width <= pWork->centerSize1D ) && ( height <= pWork->centerSize2D ));
    castVotes(pWork, width, height);

    float best = 0;
    _sPoint centre{0, 0};
    for (int32_t k = 0; k < pWork->candidatesNum; ++k) {
        const int32_t x = pWork->candidatesCellX[k], y = pWork->candidatesCellY[k];
        if (!std::exchange(pWork->centerVisited[x][y], 0)) continue;
        const Rect neighborhood = {x - radius, y - radius, x + radius, y + radius};
        const float sum = sumCells(pWork->center, intersection(neighborhood, wholeImage(width, height)));
        if (sum >= best) {
            best = sum;
            centre = {static_cast<double>(x), static_cast<double>(y)};
        }
    }
    return centre;
}

_sPoint getVoteCenter(_sGroupWork* pWork, int32_t width, int32_t height, int32_t radius) {
    return computeVoteCenter(pWork, width, height, radius);
}

_sPoint computeNeighborMean(const _sGroupWork* pWork, double& count) {
    float sumX = 0, sumY = 0;
    for (int32_t i = 0; i < pWork->centerFaceNum; ++i) {
        sumX += toFloat(pWork->centerFace[i].x);
        sumY += toFloat(pWork->centerFace[i].y);
    }
    count = pWork->centerFaceNum;
    return {toFloat(sumX / count), toFloat(sumY / count)};
}

_sPoint getNeighborMean(const _sGroupWork* pWork, double& count) {
    return computeNeighborMean(pWork, count);
}

_sPoint selectCandidatePosition(_sGroupWork* pWork, int32_t width, int32_t height, int32_t radius,
                                const _sPoint& estimate, double& countNearEstimate, double& countNearCenter) {
    const _sPoint firstPoint = getVoteCenter(pWork, width, height, radius);
    _sPoint target{0, 0};
    if (gatherAround(pWork, firstPoint, radius)) target = getNeighborMean(pWork, countNearCenter);

    gatherAround(pWork, estimate, radius);
    countNearEstimate = pWork->centerFaceNum;
    return target;
}

int32_t selectCandidate(_sGroupWork* pWork, int32_t width, int32_t height, int32_t radius,
                        const _sPoint& estimate, double& countNearEstimate, _sPoint& selected,
                        double& countNearCenter) {
    sortCandidates(pWork->candidates, pWork->candidatesScore, pWork->candidatesNum);
    selected =
        selectCandidatePosition(pWork, width, height, radius, estimate, countNearEstimate, countNearCenter);
    return 0;
}

}  // namespace tesmark
