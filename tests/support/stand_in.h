// A model that really locates, but only drawn faces. The tests, the example and the benchmark share it for
// want of a trained one.
#pragma once

#include <string>

namespace tesmark::support {

// Trains the model, which takes a few seconds, and writes its folder. It comes out the same every time.
void writeStandInModel(const std::string& folder);

}  // namespace tesmark::support
