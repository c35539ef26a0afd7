/*
 * Plots by writing numbers to the data file named in plotSettings() and then piping a script to
 * gnuplot, which reads that file. The file has to be complete and closed before the script runs,
 * so a failed write drops the plot. The plots of caller data share that one file, and each
 * overwrites the last one's numbers. Titles and file names go into the script as quoted strings,
 * so that nothing in them is read as a command.
 */
#include "tools/plot.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <string_view>

#include "common/files.h"
#include "common/text.h"

namespace tesmark {
namespace {

// A gnuplot string. Nothing is special between single quotes except the quote and the line's end, which
// are spliced in as escapes; doubling the quote is not safe in every version.
std::string gnuplotString(std::string_view text) {
    std::string result = "'";
    for (const char c : text) {
        const bool special = c == '\'' || c == '\n' || c == '\r';
        // The escape closes the single quotes, joins a double-quoted octal code and opens them
        // again: it's becomes 'it'."\047".'s'. The std::string on the other branch makes the whole
        // expression a string, so the shared buffer is copied at once.
        result += special ? formatPlotCommand("'.\"\\%03o\".'", c) : std::string(1, c);
    }
    return result + "'";
}

std::string quotedTitle(std::string title) {
    for (char& c : title) {
        // gnuplotString would keep a line end as an escape and split the title over two lines; a
        // space keeps it on one.
        if (c == '\n' || c == '\r') c = ' ';
    }
    return gnuplotString(title);
}

// To gnuplot a name that starts with '<' is a command, and '-', '+', '$' and '~' have meanings too.
std::string quotedDataFile() {
    const std::string& path = plotSettings().dataFile;
    const auto first = static_cast<unsigned char>(path[0]);
    const bool plain = std::isalnum(first) || first == '/' || first == platform::pathSeparator;
    // The prefix names the same file, so gnuplot still opens what writeDataFile wrote: -a.txt
    // becomes ./-a.txt, while a.txt stays as it is.
    return gnuplotString(plain ? path : "./" + path);
}

// False unless all that write(file) printed has reached the data file.
template <class Write>
bool writeDataFile(Write write) {
    // No file has a NUL in its name: fopen would stop at it, and gnuplot could take the rest for a command.
    const std::string& path = plotSettings().dataFile;
    if (path.find('\0') != std::string::npos) return false;

    File file(std::fopen(path.c_str(), "w"));
    if (!file) return false;
    write(file.get());
    // Output is buffered, so a full disk may show only when fclose flushes it. release() hands the
    // file over, so that it is not closed twice; after an earlier error, File closes it instead.
    return !std::ferror(file.get()) && std::fclose(file.release()) == 0;
}

bool writeMatrix(const float* data, int32_t rows, int32_t cols) {
    return writeDataFile([&](std::FILE* file) {
        for (int32_t r = 0; r < rows; ++r) {
            for (int32_t c = 0; c < cols; ++c) std::fprintf(file, c + 1 < cols ? "%f\t" : "%f\n", *data++);
        }
    });
}

bool writePointGrid(const float* points, int32_t rows, int32_t cols) {
    return writeDataFile([&](std::FILE* file) {
        // The points lie row by row, three floats each, but are written column by column, with a
        // blank line after each column to tell gnuplot where a scan line ends. With 4 columns, row
        // 2 of column 1 starts at float 3 * (2 * 4 + 1) = 27.
        for (int32_t c = 0; c < cols; ++c) {
            for (std::ptrdiff_t r = 0; r < rows; ++r) {
                const float* const p = points + 3 * (r * cols + c);
                std::fprintf(file, "%f\t%f\t%f\n", p[0], p[1], p[2]);
            }
            std::fputs("\n", file);
        }
    });
}

void runGnuplot(const std::string& commands) {
    // The closing commands are appended directly, so the caller's text has to end with a line end.
    if (!platform::pipeToProgram(plotSettings().program, "-persist", commands + "pause -1\n" + "quit \n")) {
        std::printf("GNUPLOT not found!\n");
    }
}

// An index axis of a matrix, and the values that its ends stand for.
struct Axis {
    int32_t size;
    double low, high;
};

std::string tics(char name, const Axis& axis) {
    // gnuplot places matrix values by index, so the labels translate indices into values. A size
    // of 11 from 0 to 1 puts 0.0 at index 0, 0.5 at 5 and 1.0 at 10.
    return formatPlotCommand("set %ctics ('%0.1f' %d, '%0.1f' %d,'%0.1f' %d) \n", name, axis.low, 0,
                             (axis.low + axis.high) / 2, axis.size / 2, axis.high, axis.size - 1);
}

std::string reversedYRange(int32_t last) {
    // Reversed, so that row 0 is at the top, as in an image.
    return formatPlotCommand("set yrange [%d:%d] reverse \n", 0, last);
}

// Where the two plots of a matrix differ.
struct MatrixStyle {
    // afterFile stands between the file's name and the word "matrix", so it has to hold at least a
    // blank.
    const char *view, *surface, *afterFile;
};

constexpr MatrixStyle surfaceStyle = {"set view 56, 328 \n", "set hidden3d \nset pm3d \n", "  "};
constexpr MatrixStyle mapStyle = {"set view map \nset border 24 \n", "unset surface\n", " "};

void plotMatrix(const MatrixStyle& style, const char* title, const float* data, bool showTics, const Axis& x,
                const Axis& y) {
    if (!writeMatrix(data, y.size, x.size)) return;

    std::string commands = "set title " + quotedTitle(title) + "  font 'Helvetica,20' \n";
    commands += "set terminal wxt size 500,400 \n";
    commands += style.view;
    commands +=
        "set xlabel 'X' font 'Helvetica,15' \n"
        "set ylabel 'Y' font 'Helvetica,15' \n"
        "set zlabel 'Z' font 'Helvetica,15' \n"
        "set grid lc 'black' lt 9 \n";
    // Both calls use formatPlotCommand's buffer, but each returns a string of its own, so the
    // second does not spoil the first.
    if (showTics) commands += tics('x', x) + tics('y', y);
    commands += reversedYRange(y.size - 1);
    commands += style.surface;
    commands +=
        "set contour base \n"
        "unset clabel \n"
        "set cntrparam levels 20 \n"
        "set cntrparam bspline \n";
    commands += "splot " + quotedDataFile() + style.afterFile +
                "matrix with lines linecolor rgb 'red' lt 9 notitle\n";
    runGnuplot(commands);
}

}  // namespace

PlotSettings& plotSettings() {
    static PlotSettings settings;
    return settings;
}

const char* formatPlotCommand(const char* format, ...) {
    // One buffer serves all calls: a result is valid only until the next call, and threads must
    // not format at the same time.
    static char command[1024];
    va_list arguments;
    va_start(arguments, format);
    formatListTo(command, format, arguments);
    va_end(arguments);
    return command;
}

void plotDemoSurface() {
    runGnuplot(
        "set terminal wxt size 500,400;"
        "set isosample 20\n"
        "min=-1\n"
        "max=1\n"
        "pi=3.141592\n"
        "set hidden3d\n"
        "set pm3d\n"
        "set contour\n"
        "splot [min:max] [min:max] x*x+2*y*y-0.3*cos(3*pi*x)-0.4*cos(4*pi*y)+0.7\n");
}

void plotMatrixSurface(const char* title, const float* data, int32_t rows, int32_t cols, int32_t showTics,
                       float xMin, float xMax, float yMin, float yMax) {
    // Columns run along x and rows along y, so the sizes swap places here.
    plotMatrix(surfaceStyle, title, data, showTics != 0, {cols, xMin, xMax}, {rows, yMin, yMax});
}

void plotMatrixMap(const char* title, const float* data, int32_t rows, int32_t cols, int32_t showTics,
                   float xMin, float xMax, float yMin, float yMax) {
    plotMatrix(mapStyle, title, data, showTics != 0, {cols, xMin, xMax}, {rows, yMin, yMax});
}

void plotPointCloud(const char* title, const float* points, int32_t rows, int32_t cols) {
    if (!writePointGrid(points, rows, cols)) return;

    std::string commands = "set title " + quotedTitle(title) + " \n";
    commands +=
        "set terminal wxt size 500,400;"
        "set xlabel 'X'\n"
        "set ylabel 'Y'\n"
        "set zlabel 'Z'\n"
        "set xrange [0:5] \n"
        "set yrange [0:5] \n"
        "set zrange [0:5] \n";
    // Replaces the y range set above by the same limits, reversed.
    commands += reversedYRange(5);
    commands +=
        "set pm3d\n"
        "unset clabel\n"
        "set contour base\n"
        "set cntrparam levels incremental 0,0.5,10 \n"
        "set hidden3d \n";
    commands += "splot " + quotedDataFile() + " with lines  lc rgb 'red' lt 9 \n";
    runGnuplot(commands);
}

void writePlotData(const float* values, int32_t count) {
    // With a single column, each value gets its own line. No plot is started.
    writeMatrix(values, count, 1);
}

}  // namespace tesmark
