// A regression tree as a table to read or to plot.
#pragma once

#include "estimator/model.h"

namespace tesmark {

// Writes the tree's counters as comments, then a line for each node in use. Does nothing when the file
// cannot be opened.
void dumpTree(const char* fileName, const _sTree& tree);

}  // namespace tesmark
