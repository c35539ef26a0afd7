#include "common/platform.h"

#ifdef _WIN32

#include <direct.h>
#include <io.h>
#include <malloc.h>
#include <windows.h>

namespace tesmark::platform {

void* allocateAligned(std::size_t size, std::size_t alignment) {
    return _aligned_malloc(size, alignment);
}

void releaseAligned(void* block) {
    _aligned_free(block);
}

bool pathExists(const char* path) {
    return _access(path, 0) == 0;
}

void createFolder(const char* path) {
    _mkdir(path);
}

bool pipeToProgram(const std::string& program, const std::string& option, std::string_view input) {
    if (program.find('"') != program.npos) return false;  // no file has one, and it would end the quoting
    HANDLE readEnd, writeEnd;
    if (!CreatePipe(&readEnd, &writeEnd, nullptr, 0)) return false;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = readEnd;
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    std::string commandLine = '"' + program + "\" " + option;
    PROCESS_INFORMATION child{};
    const bool started = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &startup, &child);
    CloseHandle(readEnd);

    DWORD written = 0;
    if (started) WriteFile(writeEnd, input.data(), static_cast<DWORD>(input.size()), &written, nullptr);
    CloseHandle(writeEnd);
    if (!started) return false;
    WaitForSingleObject(child.hProcess, INFINITE);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    return true;
}

const char* defaultPlotProgram() {
    return "c:\\gnuplot\\bin\\pgnuplot";
}

std::string defaultPlotDataFile() {
    return "c:\\gnuplot\\~history\\plot.txt";
}

}  // namespace tesmark::platform

#else  // POSIX

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace tesmark::platform {
namespace {

// Gives the process's id, or -1.
pid_t spawnReading(int input, const std::string& program, const std::string& option) {
    char* const arguments[] = {const_cast<char*>(program.c_str()), const_cast<char*>(option.c_str()),
                               nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    pid_t child = -1;
    const int error = posix_spawnp(&child, program.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? child : -1;
}

// A reader that has gone raises SIGPIPE. It is held back for this thread alone, and then discarded.
void writeWithoutSignal(int pipe, std::string_view bytes) {
    sigset_t brokenPipe, before;
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &brokenPipe, &before);
    while (!bytes.empty()) {
        const ssize_t written = write(pipe, bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR) break;
        if (written > 0) bytes.remove_prefix(written);
    }
    const timespec noWait{};
    if (!bytes.empty()) sigtimedwait(&brokenPipe, nullptr, &noWait);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

// A file's path in a new folder that only this user can enter. Both are removed with the object.
struct PrivateFile {
    explicit PrivateFile(const char* name) {
        const char* const temporary = std::getenv("TMPDIR");
        folder = std::string(temporary && *temporary ? temporary : "/tmp") + "/tesmark-XXXXXX";
        if (mkdtemp(folder.data())) path = folder + "/" + name;
    }

    ~PrivateFile() {
        if (path.empty()) return;
        unlink(path.c_str());
        rmdir(folder.c_str());
    }

    std::string folder, path;
};

}  // namespace

void* allocateAligned(std::size_t size, std::size_t alignment) {
    void* block = nullptr;
    return posix_memalign(&block, alignment, size) == 0 ? block : nullptr;
}

void releaseAligned(void* block) {
    std::free(block);
}

bool pathExists(const char* path) {
    return access(path, F_OK) == 0;
}

void createFolder(const char* path) {
    mkdir(path, 0777);
}

bool pipeToProgram(const std::string& program, const std::string& option, std::string_view input) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return false;
    const pid_t child = spawnReading(ends[0], program, option);
    close(ends[0]);
    if (child > 0) writeWithoutSignal(ends[1], input);
    close(ends[1]);
    while (child > 0 && waitpid(child, nullptr, 0) < 0 && errno == EINTR) continue;
    return child > 0;
}

const char* defaultPlotProgram() {
    return "gnuplot";
}

std::string defaultPlotDataFile() {
    static const PrivateFile file("plot.txt");
    return file.path;
}

}  // namespace tesmark::platform

#endif
