/*
 * Exercises folder creation, file copying and the cutting of paths on a real file system, with a
 * fresh scratch folder for each group of checks. Both slash and backslash have to act as
 * separators, although Linux itself accepts a backslash inside a name. The copy tests compare
 * contents as well as return values, since a failed copy must also leave existing files intact.
 */
#include "common/paths.h"

#include <gtest/gtest.h>

#include "support/scratch.h"

namespace tesmark {
namespace {

using std::filesystem::exists;
using support::readFile;
using support::writeFile;

TEST(Folders, AreCreatedAsFarAsTheModeSaysWithEitherSeparator) {
    const struct {
        const char* path;
        int32_t mode;
        const char *made, *notMade;
    } cases[] = {
        {"a/b/c/", foldersOfPath, "a/b/c", "a\\b"},
        {"a\\b/c/", foldersAboveFile, "a/b", "a/b/c"},
        {"a", 0, "a", "b"},
        {"a/b", 0, "", "a"},
    };
    for (const auto& c : cases) {
        const support::ScratchFolder folder;
        // Mode 0 makes just the last folder, so "a/b" fails while "a" is missing; an empty made
        // entry stands for the scratch folder itself.
        makeDirectories((folder / c.path).c_str(), c.mode);
        EXPECT_TRUE(std::filesystem::is_directory(folder / c.made)) << c.path;
        EXPECT_FALSE(exists(folder / c.notMade)) << c.path;
    }
}

TEST(Folders, AreCreatedForAFileOnlyOnRequest) {
    const support::ScratchFolder folder;
    const std::string deep =
        std::string(200, 'a') + "/" + std::string(200, 'b') + "/" + std::string(200, 'c');
    // This call must come first, while the folders are still missing. Each name has 200
    // characters, within the usual limit of 255, but the whole path exceeds 600.
    EXPECT_FALSE(fopenWithDirs((folder / deep + "\\d.txt").c_str(), "w", 2));
    EXPECT_TRUE(fopenWithDirs((folder / deep + "\\d.txt").c_str(), "w", 1));
    EXPECT_TRUE(exists(folder / deep + "/d.txt"));
}

TEST(CopyFile, CopiesEveryByte) {
    const support::ScratchFolder folder;
    // The sizes go down, so each later copy also has to shorten the file left by the one before.
    for (const int size : {2500, 2048, 0}) {
        std::string content;
        // A period of 251 does not divide the usual block sizes, so a repeated or swapped block
        // would change the content.
        for (int i = 0; i < size; ++i) content += static_cast<char>(i % 251);
        writeFile(folder / "source", content);
        EXPECT_EQ(copyFile((folder / "new/copy").c_str(), (folder / "source").c_str()), size);
        EXPECT_EQ(readFile(folder / "new/copy"), content);
    }
}

TEST(CopyFile, ReportsFailuresAndDestroysNothing) {
    const support::ScratchFolder folder;
    const std::string source = folder / "source";
    writeFile(source, "precious");
    // A hard link is the same file under another name; opening it for writing would empty the
    // source before it is read.
    std::filesystem::create_hard_link(source, folder / "link");

    const std::pair<std::string, std::string> cases[] = {
        {folder / "out/copy", folder / "missing"},
        {source, folder.path()},
        {folder.path(), source},
        {"/dev/full", source},
        {folder / "link", source},
        {folder / "detour/../source", source},
    };
    for (const auto& [to, from] : cases) {
        // Writes to /dev/full fail for lack of space, which tests errors that appear after both
        // files were opened.
        EXPECT_EQ(copyFile(to.c_str(), from.c_str()), -1) << from << " to " << to;
        EXPECT_EQ(readFile(source), "precious");
    }
    // A missing source has to be noticed before folders are made for the target.
    EXPECT_FALSE(exists(folder / "out"));
}

TEST(PathParts, AreCutOutOfAnyPath) {
    const std::string tooLong(600, 'x');
    const struct {
        std::string path, folder, name, stem, withoutExtension;
    } cases[] = {
        {"c:\\data\\face.bmp", "c:\\data", "face.bmp", "face", "c:\\data\\face"},
        {"c:\\data/face.bmp", "c:\\data", "face.bmp", "face", "c:\\data/face"},
        {"/face.bmp", "", "face.bmp", "face", "/face"},
        {"a.b", "", "a.b", "", ""},
        {"", "", "", "", ""},
        {tooLong + "/face.bmp", "", "face.bmp", "face", ""},
    };
    for (const auto& c : cases) {
        // A folder part of 600 characters yields an empty result instead of a shortened path,
        // while the file name behind it is still found.
        EXPECT_EQ(getDirectoryPart(c.path.c_str()), c.folder);
        EXPECT_EQ(getFileNamePart(c.path.c_str(), 1), c.name);
        EXPECT_EQ(getFileNamePart(c.path.c_str(), 0), c.stem);
        EXPECT_EQ(removeExtension(c.path.c_str()), c.withoutExtension);
        EXPECT_EQ(removeExtensionTwin(c.path.c_str()), c.withoutExtension);
    }
    // The result of one function must be usable as the input of another.
    EXPECT_STREQ(getFileNamePart(getDirectoryPart("a/long folder name/c.txt"), 1), "long folder name");
}

}  // namespace
}  // namespace tesmark
