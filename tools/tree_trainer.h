// Grows one regression tree of the kind that the estimator walks.
//
// Sample i is images[i], a grey image of the context's size; points[i], the landmark's current position in
// it; transforms[i], the fit of the mean shape to the current shape; and displacements[i], what the tree is
// to predict. The trainer draws on the process-wide random numbers.
#pragma once

#include <bitset>
#include <cstdint>

#include "estimator/affine.h"
#include "estimator/model.h"

namespace tesmark {

// Splits the leaf of the largest loss by the best of 500 random tests with offsets up to `range`, until the
// tree is full or no leaf may be split. A leaf that ten such rounds cannot split stays a leaf. The leaves
// get their means in `dp`; their rows `d` are left to the caller. Throws std::bad_alloc without memory.
void buildTree(_sTree& tree, const uint8_t* const* images, const FloatPoint* displacements,
               const FloatPoint* points, const Affine* transforms, int32_t n, int32_t range);

// Of the leaves with at least 10 samples and a depth below 6, the first of the largest loss; or null.
_sTreeNode* pickNodeToSplit(_sTree& tree, const std::bitset<maxTreeNodes>& givenUp = {});

// Lists the samples of one node in splits[0] and splits[1], by their result of a split test.
void partitionSamples(int32_t* const splits[2], int32_t counts[2], const int32_t locs[4], int32_t threshold,
                      const uint8_t* const* images, const FloatPoint* points, const Affine* transforms,
                      const int32_t* nodeOfSample, int32_t nodeId, int32_t n);

// Gives a leaf its test and two children. The samples are not moved; `splits` is left holding their sides.
void splitNode(_sTree& tree, const int32_t locs[4], int32_t threshold, _sTreeNode& node,
               const int32_t* nodeOfSample, const uint8_t* const* images, const FloatPoint* displacements,
               const FloatPoint* points, const Affine* transforms, int32_t* const splits[2], int32_t n);

// The mean displacement of the listed samples, and their loss: the sum of squared distances from it. The
// first form takes one pass, the second two.
float computeMeanAndLossFromSums(float mean[2], const int32_t* samples, int32_t count,
                                 const FloatPoint* displacements);
float computeMeanAndLoss(float mean[2], const int32_t* samples, int32_t count,
                         const FloatPoint* displacements);

float sumSquaredDistance(const FloatPoint* a, const FloatPoint* b, int32_t n);
float sumLeafLoss(const _sTree& tree);

// Grows a tree on 50 random images from a fixed seed and walks them through it. It first deletes the default
// log file, and reports nothing.
void testBuildTree();
void seedTestRandom(uint32_t seed);
uint32_t nextTestRandom();

}  // namespace tesmark
