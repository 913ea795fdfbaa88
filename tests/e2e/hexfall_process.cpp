/*
 * Starts the built game as a child process and collects its exit and its output. Standard output
 * and error go to two files in a temporary directory, so the child cannot stall on a full pipe and
 * OutSoFar can read while it runs. The pid is the shared state: it is positive while the child has
 * yet to be reaped, and Ended sets it to -1 for both waiting methods. After that a further wait
 * throws, Signal does nothing and the destructor has nothing to kill.
 */
#include "tests/e2e/hexfall_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace hexfall::test {
namespace {

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

HexfallProcess::HexfallProcess(const std::vector<std::string>& arguments) {
    const std::string outFile = (_capture.Path() / "out").string();
    const std::string errFile = (_capture.Path() / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv;
    std::string program = HEXFALL_BINARY;
    argv.push_back(program.data());
    // posix_spawn takes pointers to mutable characters, so the arguments are copied. The pointers
    // lead into these strings, which must stay alive and unchanged until the call.
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    // The result is the error number itself, with 0 for success. The program is given as a path
    // and is not searched for in PATH.
    const int spawned =
        posix_spawn(&_pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("cannot start " + program);
}

HexfallProcess::~HexfallProcess() {
    if (_pid <= 0)
        return;
    // SIGKILL cannot be caught or ignored, so the wait that follows ends, and it reaps the child
    // so that no zombie stays behind.
    kill(_pid, SIGKILL);
    waitpid(_pid, nullptr, 0);
}

ProcessResult HexfallProcess::Ended(int status) {
    // The child has been reaped and the system may give its number to another process, so it is
    // forgotten before anything else can signal it.
    _pid = -1;
    ProcessResult result;
    // An exit with code 1 gives exitCode 1 and signal 0; a death by SIGKILL leaves exitCode at -1
    // and gives signal 9.
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    result.out = ReadFile(_capture.Path() / "out");
    result.err = ReadFile(_capture.Path() / "err");
    return result;
}

ProcessResult HexfallProcess::Wait() {
    if (_pid <= 0)
        throw std::logic_error("hexfall was waited for already");
    int status = 0;
    waitpid(_pid, &status, 0);
    return Ended(status);
}

std::optional<ProcessResult> HexfallProcess::WaitFor(double seconds) {
    if (_pid <= 0)
        throw std::logic_error("hexfall was waited for already");
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        int status = 0;
        // With WNOHANG the call returns 0 while the child still runs. It comes before the time
        // check, so even a wait of 0 seconds looks once.
        if (waitpid(_pid, &status, WNOHANG) == _pid)
            return Ended(status);
        // The pid is kept, so the caller may wait again or send a signal.
        if (std::chrono::steady_clock::now() >= until)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

std::string HexfallProcess::OutSoFar() const {
    return ReadFile(_capture.Path() / "out");
}

void HexfallProcess::Signal(int signal) {
    if (_pid > 0)
        kill(_pid, signal);
}

ProcessResult RunHexfall(const std::vector<std::string>& arguments) {
    // The temporary lives until the result has been made, so its capture files are still there
    // when they are read.
    return HexfallProcess(arguments).Wait();
}

}  // namespace hexfall::test
