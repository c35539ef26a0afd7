// Real windows and the real gnuplot. CTest runs this program on a virtual X display.
#include <gmock/gmock.h>
#include <signal.h>

#include <chrono>
#include <opencv2/highgui.hpp>
#include <thread>

#include "support/plotting.h"
#include "tools/debug_image.h"

namespace tesmark {
namespace {

using support::readFile;

// Waits for at most 600 pauses of 50 ms, about 30 seconds besides the time that the checks take.
// The last call decides the result, so the condition has to bear being called again.
template <class Condition>
bool eventually(Condition holds) {
    for (int attempt = 0; attempt < 600 && !holds(); ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return holds();
}

// Asks the X server, not the program that made the window.
bool windowIsListed(const std::string& pattern) {
    // The pattern stands between single quotes in the shell command, so it must not contain one.
    // grep reads it as a basic expression, in which a plus sign or a round bracket stands for
    // itself.
    return std::system(("xwininfo -root -tree 2>/dev/null | grep -q '" + pattern + "'").c_str()) == 0;
}

bool windowGetsSize(const std::string& name, const std::string& size) {
    // waitKey runs the window system's event loop, without which a new size might never take
    // effect. The plus sign ends the size, as xwininfo prints the position right after it.
    return eventually([&] { return cv::waitKey(1), windowIsListed('"' + name + "\".* " + size + "+"); });
}

TEST(Windows, AreSizedByTheZoomUnlessItIsNegative) {
    // Four bytes a pixel are enough for the BGRA window, and the grey and BGR ones read only the
    // front part.
    const std::vector<uint8_t> bytes(4 * 401 * 301, 90);
    const std::vector<int8_t> signedBytes(401 * 301);
    const std::vector<float> floats(401 * 301);
    showGrayData("gray", 0.5f, bytes.data(), 401, 301);
    showBgrData("bgr", 0.5f, bytes.data(), 401, 301);
    showBgraData("bgra", 0.5f, bytes.data(), 401, 301);
    showSignedData("signed", 0.5f, signedBytes.data(), 401, 301);
    showFloatData("float", 0.5f, floats.data(), 401, 301, 0, 1, scaleAsGiven);
    for (const char* name : {"gray", "bgr", "bgra", "signed", "float"}) {
        // Half of 401 by 301 is cut down to whole pixels.
        EXPECT_TRUE(windowGetsSize(name, "200x150")) << name;
    }

    const Image image = createImgFromGrayData(bytes.data(), 401, 301);
    // The window follows the region of interest: 140 by 130 at a zoom of 2 gives 280 by 260.
    cvSetImageROI(image.get(), cvRect(5, 5, 140, 130));
    showImg("gray", 2, image.get());
    EXPECT_TRUE(windowGetsSize("gray", "280x260"));
    // A negative zoom leaves the window's size alone, although the new image is 401 by 301.
    showGrayData("gray", -1, bytes.data(), 401, 301);
    EXPECT_TRUE(windowGetsSize("gray", "280x260"));
    cv::destroyAllWindows();
}

class Gnuplot : public Plotting {
protected:
    Gnuplot() {
        // In a process group of its own, so that the process that keeps the window can be ended.
        useScript("echo $$ > group; exec setsid gnuplot \"$@\" > messages 2>&1");
        // Three values for each grid point suit the point cloud, and the matrix plots use the
        // first third. The values run from 0 to 4 in steps of 0.4.
        for (int i = 0; i < 3 * side * side; ++i) values.push_back(static_cast<float>(i * 7 % 11) / 2.5f);
    }

    // A plot's window appears only once its splot command has succeeded.
    static void expectWindowThenCloseIt() {
        const char* const window = "Gnuplot (window id";
        EXPECT_TRUE(eventually([&] { return windowIsListed(window); })) << readFile("messages");
        // A negative number makes kill reach the whole group.
        kill(-std::stoi(readFile("group")), SIGKILL);
        // The old window has to be gone before the next plot, or it would be taken for the new
        // one.
        EXPECT_TRUE(eventually([&] { return !windowIsListed(window); }));
        // The script's own name contains a touch command, which would leave this file in the
        // scratch folder if a shell ever read the name as code.
        EXPECT_FALSE(std::filesystem::exists("pwned"));
    }

    static constexpr int side = 6;
    std::vector<float> values;
};

TEST_F(Gnuplot, DrawsAllFourPlots) {
    plotDemoSurface();
    expectWindowThenCloseIt();
    plotMatrixSurface("surface", values.data(), side, side, 1, 0, 1, 0, 1);
    expectWindowThenCloseIt();
    plotMatrixMap("map", values.data(), side, side, 1, 0, 1, 0, 1);
    expectWindowThenCloseIt();
    plotPointCloud("grid", values.data(), side, side);
    expectWindowThenCloseIt();
}

TEST_F(Gnuplot, TakesTitlesAndPathsAsData) {
    // Each string has a meaning of its own to a shell or to gnuplot, such as a closing quote, a
    // new command line, a pipe or standard input. Used both as title and as data file, it must
    // still give a plot and must not run its touch command.
    for (const char* hostile :
         {"a'; system 'touch pwned", "a\n!touch pwned", "<touch pwned", "''`touch pwned`'\\", "-"}) {
        SCOPED_TRACE(hostile);
        plotSettings().dataFile = hostile;
        plotMatrixSurface(hostile, values.data(), side, side, 0, 0, 0, 0, 0);
        expectWindowThenCloseIt();
    }
}

}  // namespace
}  // namespace tesmark
