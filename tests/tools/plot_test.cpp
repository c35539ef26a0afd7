// What the plot routines write and send, seen by a program that records it.
#include <gmock/gmock.h>

#include "support/plotting.h"

namespace tesmark {
namespace {

using namespace std::string_literals;
using std::filesystem::exists;
using support::readFile;

const float values[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// Puts a shell script in place of the plotting program. It stores its arguments and then its input
// in one file, so a test can compare the whole conversation.
class PlotStream : public Plotting {
protected:
    PlotStream() {
        useScript("{ echo \"$@\"; cat; } > sent");
        plotSettings().dataFile = "data";
    }

    static void expectSent(const std::string& commands) {
        EXPECT_EQ(readFile("sent"), "-persist\n" + commands + "pause -1\nquit \n");
    }
};

TEST_F(PlotStream, OfTheDemonstration) {
    plotDemoSurface();
    expectSent(
        "set terminal wxt size 500,400;set isosample 20\nmin=-1\nmax=1\npi=3.141592\nset hidden3d\nset pm3d\n"
        "set contour\nsplot [min:max] [min:max] x*x+2*y*y-0.3*cos(3*pi*x)-0.4*cos(4*pi*y)+0.7\n");
    // The program computes this surface from the formula, so no data file may appear.
    EXPECT_FALSE(exists("data"));
}

TEST_F(PlotStream, OfAMatrix) {
    const std::string start = "set title 'T'  font 'Helvetica,20' \nset terminal wxt size 500,400 \n";
    const std::string labels =
        "set xlabel 'X' font 'Helvetica,15' \nset ylabel 'Y' font 'Helvetica,15' \n"
        "set zlabel 'Z' font 'Helvetica,15' \nset grid lc 'black' lt 9 \n";
    const std::string contours =
        "set contour base \nunset clabel \nset cntrparam levels 20 \nset cntrparam bspline \n";

    // Two rows of three columns. The x labels run from 0 to 1 over columns 0 to 2 and the y labels
    // from -4 to 8; with only two rows, the middle and the last y label share row 1.
    plotMatrixSurface("T", values, 2, 3, 1, 0, 1, -4, 8);
    EXPECT_EQ(readFile("data"), "1.000000\t2.000000\t3.000000\n4.000000\t5.000000\t6.000000\n");
    expectSent(start + "set view 56, 328 \n" + labels +
               "set xtics ('0.0' 0, '0.5' 1,'1.0' 2) \nset ytics ('-4.0' 0, '2.0' 1,'8.0' 1) \n"
               "set yrange [0:1] reverse \nset hidden3d \nset pm3d \n" +
               contours + "splot 'data'  matrix with lines linecolor rgb 'red' lt 9 notitle\n");

    plotMatrixMap("T", values, 4, 3, 0, 0, 1, -4, 8);
    expectSent(start + "set view map \nset border 24 \n" + labels +
               "set yrange [0:3] reverse \nunset surface\n" + contours +
               "splot 'data' matrix with lines linecolor rgb 'red' lt 9 notitle\n");
}

// The values are x, y, z triples: points 0 and 2 form the first block, 1 and 3 the second. In the
// title a newline, which would end the command, becomes a space, and the apostrophe, which would
// end the quoted string, is joined on as an octal escape.
TEST_F(PlotStream, OfAPointGrid) {
    plotPointCloud("Bob's\ngrid", values, 2, 2);
    EXPECT_EQ(readFile("data"),
              "1.000000\t2.000000\t3.000000\n7.000000\t8.000000\t9.000000\n\n"
              "4.000000\t5.000000\t6.000000\n10.000000\t11.000000\t12.000000\n\n");
    expectSent(
        "set title 'Bob'.\"\\047\".'s grid' \nset terminal wxt size 500,400;set xlabel 'X'\nset ylabel 'Y'\n"
        "set zlabel 'Z'\nset xrange [0:5] \nset yrange [0:5] \nset zrange [0:5] \nset yrange [0:5] reverse \n"
        "set pm3d\nunset clabel\nset contour base\nset cntrparam levels incremental 0,0.5,10 \n"
        "set hidden3d \nsplot 'data' with lines  lc rgb 'red' lt 9 \n");
}

TEST_F(PlotStream, IsNotSentForAValueListOrWithoutItsData) {
    writePlotData(values, 2);
    EXPECT_EQ(readFile("data"), "1.000000\n2.000000\n");
    // These fail in three ways: no such folder, a device that opens but refuses data, and a null
    // inside the name. The s suffix keeps the text after the null; cut there, the name would be
    // data and the two values written above would be overwritten.
    for (const std::string& unwritable : {"missing/data"s, "/dev/full"s, "data\0 system('touch pwned')"s}) {
        plotSettings().dataFile = unwritable;
        plotMatrixMap("T", values, 2, 3, 0, 0, 0, 0, 0);
        plotPointCloud("T", values, 2, 2);
    }
    EXPECT_FALSE(exists("sent"));
    EXPECT_EQ(readFile("data"), "1.000000\n2.000000\n");
}

TEST_F(PlotStream, AMissingProgramIsReportedAndOneThatEndsEarlyIsSurvived) {
    testing::internal::CaptureStdout();
    // The script ends without reading, so the writer meets a closed pipe, whose signal would kill
    // the test by default.
    useScript("exit 1");
    plotPointCloud(std::string(1'000'000, 'x').c_str(), values, 2, 2);  // more than a pipe holds
    // Removed so that its return proves the second plot wrote its data although the program is
    // missing.
    std::filesystem::remove("data");

    plotSettings().program = "touch pwned; no-such-program";
    plotPointCloud("T", values, 2, 2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "GNUPLOT not found!\n");
    EXPECT_TRUE(exists("data"));
    EXPECT_FALSE(exists("pwned"));
}

// Runs without the fixture, whose constructor replaces the data file.
TEST(PlotSettings, DefaultToGnuplotAndAPrivateFolder) {
    EXPECT_EQ(plotSettings().program, "gnuplot");
    const auto folder = std::filesystem::path(plotSettings().dataFile).parent_path();
    EXPECT_EQ(std::filesystem::status(folder).permissions(), std::filesystem::perms::owner_all);
}

}  // namespace
}  // namespace tesmark
