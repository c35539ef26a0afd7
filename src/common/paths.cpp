#include "common/paths.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/platform.h"

namespace tesmark {
namespace {

std::string withNativeSeparators(std::string_view path) {
    std::string native(path);
    std::replace_if(
        native.begin(), native.end(), [](char c) { return c == '/' || c == '\\'; }, platform::pathSeparator);
    return native;
}

void createFolderIfMissing(const std::string& path) {
    if (!platform::pathExists(path.c_str())) platform::createFolder(path.c_str());
}

bool isSameFile(const char* first, const char* second) {
    std::error_code ignored;
    return std::filesystem::equivalent(withNativeSeparators(first), withNativeSeparators(second), ignored);
}

std::string_view withoutExtension(std::string_view path) {
    constexpr std::size_t extensionLength = 4;
    return path.substr(0, path.size() - std::min(path.size(), extensionLength));
}

const char* keepPathPart(std::string_view part) {
    static char buffer[512];
    const std::size_t length = part.size() < sizeof buffer ? part.size() : 0;
    std::memmove(buffer, part.data(), length);
    buffer[length] = '\0';
    return buffer;
}

}  // namespace

void makeDirectories(const char* path, int32_t folderMode) {
    std::string_view given(path);
    if (!given.empty() && given.back() == '/') given.remove_suffix(1);
    const std::string opath = withNativeSeparators(given);

    if (folderMode == foldersAboveFile || folderMode == foldersOfPath) {
        for (std::size_t end = 0; end < opath.size(); ++end) {
            if (opath[end] == platform::pathSeparator) createFolderIfMissing(opath.substr(0, end));
        }
    }
    if (folderMode != foldersAboveFile) createFolderIfMissing(opath);
}

File fopenWithDirs(const char* path, const char* mode, int32_t createFolders) {
    if (createFolders == 1) makeDirectories(path, foldersAboveFile);
    return File(std::fopen(withNativeSeparators(path).c_str(), mode));
}

int32_t copyFile(const char* destination, const char* source) {
    const File from = fopenWithDirs(source, "rb", false);
    if (!from) return -1;

    // Opening the destination empties it, so first make sure that the source can be read and is another
    // file. The comparison needs the folders: they may be part of a detour such as new/../source.
    char chunk[1024];
    std::size_t count = std::fread(chunk, 1, sizeof chunk, from.get());
    if (std::ferror(from.get())) return -1;
    makeDirectories(destination, foldersAboveFile);
    if (isSameFile(destination, source)) return -1;

    File to = fopenWithDirs(destination, "wb", false);
    if (!to) return -1;
    uint64_t total = 0;
    for (; count > 0; count = std::fread(chunk, 1, sizeof chunk, from.get())) {
        if (std::fwrite(chunk, 1, count, to.get()) != count) return -1;
        total += count;
    }
    // A full disk may show only when closing writes the last buffer.
    if (std::ferror(from.get()) || std::fclose(to.release()) != 0) return -1;
    return static_cast<int32_t>(std::min<uint64_t>(total, INT32_MAX));
}

const char* getDirectoryPart(const char* path) {
    constexpr char separators[] = {'\\', platform::pathSeparator, '\0'};
    const std::string_view whole(path);
    const std::size_t last = whole.find_last_of(separators);
    return keepPathPart(whole.substr(0, last == whole.npos ? 0 : last));
}

const char* getFileNamePart(const char* path, int32_t keepExtension) {
    const std::string_view whole(path);
    const std::size_t last = whole.find_last_of("/\\");
    const std::string_view name = last == whole.npos ? whole : whole.substr(last + 1);
    return keepPathPart(keepExtension ? name : withoutExtension(name));
}

const char* removeExtension(const char* path) {
    return keepPathPart(withoutExtension(path));
}

const char* removeExtensionTwin(const char* path) {
    return removeExtension(path);
}

}  // namespace tesmark
