/*
 * Checks fatal errors, logging, line reading and bounded formatting, mostly by comparing exact
 * output. Fatal paths run as death tests in a child process, so the exit and the redirected stream
 * do not affect the test program. The other tests concentrate on what happens at the end of a
 * buffer or a file.
 */
#include "common/text.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "common/check.h"
#include "common/files.h"
#include "support/scratch.h"

namespace tesmark {
namespace {

using support::readFile;

TEST(FatalCheckDeathTest, ReportsAndExitsWithAFailureCodeOnlyFor1) {
    // Any nonzero value would pass for true in C, but 2 must return here just as 0 does.
    checkOrDie(0, "makeContext", "1");
    checkOrDie(2, "makeContext", "1");

    const auto fail = [](const std::string& message) {
        dup2(STDERR_FILENO, STDOUT_FILENO);  // a death test sees only the error stream
        checkOrDie(1, "makeContext", "%s", message.c_str());
    };
    EXPECT_EXIT(fail("2"), testing::ExitedWithCode(1), "^\nmakeContext\\(\\) error!\n\t 2\n$");
    // The tab and the line end enclose the pattern, so exactly 511 characters of the message must
    // remain.
    EXPECT_EXIT(fail(std::string(2000, 'x')), testing::ExitedWithCode(1), "\t x{511}\n$");
}

TEST(FatalCheckDeathTest, AnAssertionQuotesItsExpressionInEveryBuild) {
    const int width = 2;
    EXPECT_DEATH(TESMARK_ASSERT(( width <= 1 )), "\\( width <= 1 \\)");
}

TEST(Log, AppendsLinesToTheFileAndEchoesThemUnchanged) {
    const support::ScratchFolder folder;
    const std::string file = folder / "new/log.txt";
    const std::string longFormat = std::string(3000, '.') + "%d\n";

    testing::internal::CaptureStdout();
    logPrintf(file.c_str(), "step %d\r", 1);
    logPrintf(nullptr, "console only\n");
    setDefaultLogFile(file.c_str());
    logPrintf(nullptr, longFormat.c_str(), 2);
    setDefaultLogFile("");
    // A folder cannot be opened as a log file, but the console still gets the text.
    logPrintf(folder.path().c_str(), "unwritable\n");

    const std::string longLine = std::string(3000, '.') + "2\n";
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "step 1\rconsole only\n" + longLine + "unwritable\n");
    // The carriage return after step 1 becomes a line feed in the file, whereas the console
    // receives it unchanged.
    EXPECT_EQ(readFile(file), "step 1\n" + longLine);
}

TEST(ReadTextLine, StripsLineEndsOnRequestAndIsEmptyAtTheEnd) {
    char content[] = "a\n\r\nabc\r\nkept\ntoo long\nlast";
    const File stream(fmemopen(content, sizeof content - 1, "r"));
    char line[7];
    const std::pair<int32_t, const char*> steps[] = {{1, "a"},      {1, ""},   {1, "abc"},  {0, "kept\n"},
                                                     {1, "too lo"}, {1, "ng"}, {1, "last"}, {0, ""}};
    for (const auto& [strip, expected] : steps) {
        // Seven bytes hold six characters and the terminator, so "too long" arrives as "too lo"
        // and "ng". The steps share one stream and depend on their order.
        readTextLine(line, sizeof line, stream.get(), strip);
        EXPECT_STREQ(line, expected);
    }
}

TEST(FormatTo, CutsToTheBufferAndMayBeGivenItsOwnResult) {
    char small[4];
    EXPECT_EQ(formatTo(small, "%d", 123456), small);
    EXPECT_STREQ(small, "123");

    const char* const first = formatTo(nullptr, "%s", "one");
    // The argument lies in the very buffer that receives the result, so it must be read completely
    // before being overwritten.
    EXPECT_EQ(formatTo(nullptr, "<%s>", first), first);
    EXPECT_STREQ(first, "<one>");
    EXPECT_EQ(std::string(formatTo(nullptr, "%5000d", 1)), std::string(1023, ' '));
}

}  // namespace
}  // namespace tesmark
