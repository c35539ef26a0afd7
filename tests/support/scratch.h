// Files that last as long as a test.
#pragma once

#include <filesystem>
#include <string>

namespace tesmark::support {

// A new, empty folder, removed with all that it holds.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Empty for a file that does not exist.
std::string readFile(const std::filesystem::path& path);

// Creates the folders above the file. Throws when it cannot be written.
void writeFile(const std::filesystem::path& path, const std::string& content);

}  // namespace tesmark::support
