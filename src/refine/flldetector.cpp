/*
 * Scans a grey image with a point's cascade and reports where the point may lie. scanWindows first
 * builds both integral images, because the later steps read them instead of the pixels.
 * evaluateWindows then measures each window's contrast and runs evaluateStages where there is
 * enough of it, filling detectFaceInfoCur and stageHistogram. The histogram gives the depth that
 * decides which windows become candidates. The steps share the buffers of one _sGroupWork, so two
 * scans must not use the same record at once.
 */
#include "refine/flldetector.h"

#include <algorithm>
#include <cmath>

#include "common/check.h"
#include "common/numbers.h"

namespace tesmark {
namespace {

constexpr int32_t unknownFeatureResponse = -268'435'457;  // the bit pattern 0xEFFFFFFF
// Holds even when minStdDev is 0, so that binOf does not divide by a zero deviation.
constexpr double flatDeviation = 1e-10;

// One row of both integral images, from the row above.
void addRow(int32_t* sums, uint32_t* squares, const int32_t* sumsAbove, const uint32_t* squaresAbove,
            const uint8_t* pixels, int32_t width) {
    // The running totals cover this row up to column c, and the entry above adds the earlier rows.
    // The squares are unsigned, so a wrap cancels out in windowSum as long as the window's own sum
    // fits 32 bits.
    int32_t sum = 0;
    uint32_t sumOfSquares = 0;
    for (int32_t c = 0; c < width; ++c) {
        const int32_t pixel = pixels[c];
        sum += pixel;
        sumOfSquares += pixel * pixel;
        sums[c] = sumsAbove[c] + sum;
        squares[c] = squaresAbove[c] + sumOfSquares;
    }
}

// The sum over a window, which may touch the top or the left edge of the image.
template <class Sum>
Sum windowSum(const Sum* const* table, int32_t x, int32_t y, int32_t width, int32_t height) {
    const auto downTo = [&](int32_t row) {
        return table[row][x + width - 1] - (x > 0 ? table[row][x - 1] : 0);
    };
    return downTo(y + height - 1) - (y > 0 ? downTo(y - 1) : 0);
}

// A response above `upper` runs on to the last bin, whatever the feature's own binCount.
int32_t binOf(const _sCascadeFeature& feature, int32_t response, double deviation) {
    // With lower -1, upper 1 and binCount 10 the scale is 5, so a normalised 0 gives 5.5 and bin
    // 5. A normalised 3 gives bin 20, past binCount, where the tables hold 0 and add nothing.
    const double normalised = toFloat(toFloat(response) / deviation);
    return static_cast<int32_t>(
        clampFromZero<double>((normalised - feature.lower) * feature.scale + 0.5, lastBin));
}

// Records every window of enough contrast and counts them by stages passed. Gives their number.
int32_t evaluateWindows(const _sPointCascade& cascade, _sGroupWork* pWork, int32_t stageLimit,
                        _sIntPoint step) {
    const int32_t width = pWork->ROIDataWidth, height = pWork->ROIDataHeight;
    const double leastDeviation = std::max<double>(pWork->minStdDev, flatDeviation);
    // Any longer step leaves the image just the same, but could overflow.
    step = {std::min(step.x, width), std::min(step.y, height)};

    std::fill_n(pWork->stageHistogram, stageHistogramLength, 0);
    int32_t numOfData = 0;
    // The limits leave the free pixel on each side that featureValue needs for its look-ups. With
    // an image 25 wide and a window 19 wide, x stays within 1 to 5, and a window at 5 ends at
    // column 23 of 0 to 24.
    for (int32_t y = 1; y < height - cascade.windowHeight; y += step.y) {
        for (int32_t x = 1; x < width - cascade.windowWidth; x += step.x) {
            double mean;
            const double deviation =
                windowDeviation(pWork->integralE, pWork->integralSqurE, cascade.windowWidth,
                                cascade.windowHeight, cascade.windowArea, x, y, width, height, mean);
            if (deviation < leastDeviation) continue;

            TESMARK_ASSERT(numOfData < pWork->detectFaceInfoMaxNum);
            _sDetectFaceInfo& window = pWork->detectFaceInfoCur[numOfData++];
            window.x = x;
            window.y = y;
            window.stagesPassed = evaluateStages(cascade, pWork, stageLimit, x, y, deviation, window.score);
            ++pWork->stageHistogram[window.stagesPassed];
        }
    }
    return numOfData;
}

struct Level {
    int32_t stages;
    int32_t windows;  // that passed at least so many stages
};

// Adds up the histogram from the deepest stage until two windows are reached: with a limit of 5
// and one window each at 5 and 4, it gives stage 4 and 2 windows. Windows that passed no stage do
// not count; if fewer than two passed any, the result is -1 and 0.
Level deepestSharedLevel(const int32_t* stageHistogram, int32_t stageLimit) {
    int32_t windows = 0;
    for (int32_t stages = stageLimit; stages >= 1; --stages) {
        windows += stageHistogram[stages];
        if (windows > 1) return {stages, windows};
    }
    return {-1, 0};
}

// Weights the window's first and last pixel: corner 10, size 19 and fraction 0.5 give 0.5 * 10 +
// 0.5 * 28 = 19, the middle pixel.
double placeInWindow(double corner, int32_t size, double fraction) {
    return roundHalfUp((1 - fraction) * corner + fraction * (corner + size - 1));
}

}  // namespace

void buildIntegralImages(const uint8_t* image, int32_t width, int32_t height, int32_t* const* integral,
                         uint32_t* const* squared) {
    // Row 0 serves as its own row above, so old contents must go first; addRow reads each entry
    // before it overwrites it.
    std::fill_n(integral[0], width, 0);
    std::fill_n(squared[0], width, 0);
    for (int32_t r = 0; r < height; ++r, image += width) {
        const int32_t above = std::max(r - 1, 0);  // row 0 builds on its own zeros
        addRow(integral[r], squared[r], integral[above], squared[above], image, width);
    }
}

double windowDeviation(const int32_t* const* integral, const uint32_t* const* squared, int32_t windowWidth,
                       int32_t windowHeight, int32_t windowArea, int32_t x, int32_t y, int32_t /*imageWidth*/,
                       int32_t /*imageHeight*/, double& mean) {
    const double area = windowArea;
    mean = windowSum(integral, x, y, windowWidth, windowHeight) / area;
    // The mean of the squares less the square of the mean: grey levels 2, 4, 4 and 6 give 18 - 16
    // = 2, and a deviation of about 1.41.
    return std::sqrt(windowSum(squared, x, y, windowWidth, windowHeight) / area - mean * mean);
}

// initPointCascade has checked every look-up made here. The sums of a search window are far too small to
// overflow.
int32_t featureValue(const int32_t* const* integral, int32_t x, int32_t y, int32_t /*windowWidth*/,
                     int32_t /*windowHeight*/, const _sCascadeFeature& feature) {
    // The pixels after row rA up to row rB, and after column cA up to column cB.
    const auto box = [integral](int32_t rA, int32_t rB, int32_t cA, int32_t cB) {
        return integral[rB][cB] - integral[rA][cB] - integral[rB][cA] + integral[rA][cA];
    };
    // This must come before any look-up, since initPointCascade accepts other types whatever their
    // coordinates.
    if (feature.type < twoRectangles || feature.type > checkerboard) return unknownFeatureResponse;

    const int32_t c0 = x + feature.x1 - 1, r0 = y + feature.y1 - 1;
    if (feature.type == checkerboard) {
        const int32_t c1 = c0 + feature.partWidth, c2 = c1 + feature.partWidth;
        const int32_t r1 = r0 + feature.partHeight, r2 = r1 + feature.partHeight;
        return box(r0, r1, c0, c1) + box(r1, r2, c1, c2) - box(r0, r1, c1, c2) - box(r1, r2, c0, c1);
    }
    if (feature.type == threeParts && feature.thirdsByHeight) {
        const int32_t c1 = c0 + feature.width, q = feature.partHeight;
        // The outer thirds less twice the middle one, halved: thirds of 10, 4 and 12 give (26 -
        // 12) / 2 = 7.
        return (box(r0, r0 + 3 * q, c0, c1) - 3 * box(r0 + q, r0 + 2 * q, c0, c1)) >> 1;
    }
    if (feature.type == threeParts) {
        const int32_t r1 = r0 + feature.height, p = feature.partWidth;
        return (box(r0, r1, c0, c0 + 3 * p) - 3 * box(r0, r1, c0 + p, c0 + 2 * p)) >> 1;
    }
    const int32_t c1 = c0 + feature.width, r1 = r0 + feature.height;
    // The second rectangle is read from where the first ends; only its far edge comes from x2 or
    // y2.
    const int32_t second = feature.vertical ? box(r1, y + feature.y2 + feature.height - 1, c0, c1)
                                            : box(r0, r1, c1, x + feature.x2 + feature.width - 1);
    return second - box(r0, r1, c0, c1);
}

int32_t evaluateStages(const _sPointCascade& cascade, _sGroupWork* pWork, int32_t stageLimit, int32_t x,
                       int32_t y, double deviation, double& score) {
    const _sCascadeFeature* const features = cascade.features[0];
    uint16_t* const featureBins = pWork->featureBins;
    score = 0;
    int32_t passed = 0;
    int32_t evaluated = 0;  // features, over all stages so far
    for (; passed < stageLimit; ++passed) {
        const _sCascadeStage& stage = cascade.stages[0][passed];
        double sum = 0;
        // Earlier features are not measured again: their stored bins index this stage's chain
        // table. Feature 2 in bin 7 reads entry 2 * 41 + 7 = 89. In the first stage evaluated is
        // 0, so the index passed - 1 is not used.
        for (int32_t t = 0; t < evaluated; ++t) {
            sum += cascade.chainTables[0][passed - 1][t * binsPerFeature + featureBins[t]];
        }
        for (const int32_t end = evaluated + stage.numFeatures; evaluated < end; ++evaluated) {
            const _sCascadeFeature& feature = features[evaluated];
            const int32_t response =
                featureValue(pWork->integralE, x, y, cascade.windowWidth, cascade.windowHeight, feature);
            const int32_t bin = binOf(feature, response, deviation);
            featureBins[evaluated] = static_cast<uint16_t>(bin);
            sum += feature.bins[bin][0];
        }
        score += sum - stage.threshold[0];
        // A sum equal to the threshold passes. The score is updated first so that a failing stage
        // counts: margins 2, 1.5 and -0.5 give a score of 3 with 2 stages passed.
        if (stage.threshold[0] > sum) break;
    }
    return passed;
}

int32_t scanWindows(const _sPointCascade& cascade, _sGroupWork* pWork, int32_t point) {
    const int32_t width = pWork->ROIDataWidth, height = pWork->ROIDataHeight;
    TESMARK_ASSERT(( width <= pWork->integralESize2D ) && ( height <= pWork->integralESize1D ));
    TESMARK_ASSERT(( width <= pWork->integralSqurESize2D ) && ( height <= pWork->integralSqurESize1D ));
    buildIntegralImages(pWork->ROIData, width, height, pWork->integralE, pWork->integralSqurE);

    const int32_t stageLimit = std::min(pWork->stageCount[point], cascade.numOfNode[0]);
    const int32_t numOfData = evaluateWindows(cascade, pWork, stageLimit, usableScanStep(pWork, point));
    const Level level = deepestSharedLevel(pWork->stageHistogram, stageLimit);
    pWork->normalizedCandidatesNum = level.windows;
    TESMARK_ASSERT(pWork->normalizedCandidatesNum <= pWork->normalizedCandidatesSize);

    // Without a shared level the count is 0 and the loop below does not run; the first slot then
    // holds zeros, not an earlier scan's result.
    pWork->normalizedCandidates[0] = {0, 0};
    pWork->normalizedCandidatesScore[0] = 0;
    for (int32_t i = 0, kept = 0; i < numOfData && kept < level.windows; ++i) {
        const _sDetectFaceInfo& window = pWork->detectFaceInfoCur[i];
        if (window.stagesPassed < level.stages) continue;
        pWork->normalizedCandidates[kept] = {placeInWindow(window.x, cascade.windowWidth, cascade.relX),
                                             placeInWindow(window.y, cascade.windowHeight, cascade.relY)};
        pWork->normalizedCandidatesScore[kept++] = window.score;
    }
    return 0;
}

}  // namespace tesmark
