// 3-D plots through the gnuplot program, for one thread at a time.
//
// Each routine writes the data file, pipes its commands to gnuplot and returns when that has ended; the
// plot's window stays. If gnuplot cannot be started that is printed; if the data file cannot be written
// nothing is plotted. No title or data path can run anything, whatever characters it holds, but gnuplot
// reads _, ^, @ and & in a title as text markup.
#pragma once

#include <cstdint>
#include <string>

#include "common/platform.h"

namespace tesmark {

struct PlotSettings {
    std::string program = platform::defaultPlotProgram();  // a path, or a name on the PATH
    std::string dataFile = platform::defaultPlotDataFile();
};

// The process-wide settings, to read or to change.
PlotSettings& plotSettings();

// Formats at most 1,023 characters into a buffer that the next call overwrites.
const char* formatPlotCommand(const char* format, ...) TESMARK_PRINTF(1, 2);

// A fixed surface that needs no data.
void plotDemoSurface();

// A matrix, stored row by row, as a surface or as a contour map. With showTics the axes are labelled with
// the given ranges instead of the indexes.
void plotMatrixSurface(const char* title, const float* data, int32_t rows, int32_t cols, int32_t showTics,
                       float xMin, float xMax, float yMin, float yMax);
void plotMatrixMap(const char* title, const float* data, int32_t rows, int32_t cols, int32_t showTics,
                   float xMin, float xMax, float yMin, float yMax);

// A grid of (x, y, z) points, stored row by row, inside the box from 0 to 5.
void plotPointCloud(const char* title, const float* points, int32_t rows, int32_t cols);

// Only writes the data file, one value a line.
void writePlotData(const float* values, int32_t count);

}  // namespace tesmark
