/*
 * Gives each test a folder of its own under the system's temporary one, and reads and writes whole
 * files as strings.
 */
#include "support/scratch.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tesmark::support {

ScratchFolder::ScratchFolder() : path_(std::filesystem::temp_directory_path() / "tesmark-XXXXXX") {
    // mkdtemp replaces the six X's in place, so path_ holds the real name from here on.
    if (!mkdtemp(path_.data())) throw std::runtime_error("cannot create " + path_);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // The overload with an error code does not throw for a failed removal, which in a destructor
    // would end the program.
    std::filesystem::remove_all(path_, ignored);
}

std::string readFile(const std::filesystem::path& path) {
    std::ostringstream content;
    content << std::ifstream(path, std::ios::binary).rdbuf();
    return content.str();
}

void writeFile(const std::filesystem::path& path, const std::string& content) {
    std::filesystem::create_directories(path.parent_path());
    // The flush brings a failed write to light here, while the stream can still be tested.
    if (!(std::ofstream(path, std::ios::binary) << content << std::flush)) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

}  // namespace tesmark::support
