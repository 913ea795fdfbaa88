/*
 * Starts the server as a child process, reads its standard output through a pipe and ends it. The
 * constructor forks and execs; WaitForPort then expects the first line to announce the port, and
 * Drain collects later lines. Both fill `_pending` through ReadReady and cut lines from it with
 * TakeLine. Running reaps the child once and keeps its status, from which Stop derives the exit
 * code.
 */
#include "app/server_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace hexfall {
namespace {

using Clock = std::chrono::steady_clock;

// Without a '=', find gives npos and the whole text counts as the name.
std::string NameOf(const std::string& assignment) {
    return assignment.substr(0, assignment.find('='));
}

// This process's environment with `extra` added, each replacing a variable of its name.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& extra) {
    std::vector<std::string> result;
    // `environ` itself can be null, for instance after clearenv.
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string assignment = *entry;
        bool replaced = false;
        for (const std::string& added : extra)
            replaced = replaced || NameOf(added) == NameOf(assignment);
        if (!replaced)
            result.push_back(assignment);
    }
    result.insert(result.end(), extra.begin(), extra.end());
    return result;
}

// The pointers lead into `texts`, which must outlive them unchanged. The closing null is how
// execve finds the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (std::string& text : texts)
        result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

// A death by signal is reported the way shells do it: SIGKILL (9) gives 137, SIGTERM (15) gives
// 143.
int ExitCodeOf(int status) {
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

// What runs in the child between fork and exec: only calls that are safe there.
[[noreturn]] void BecomeServer(pid_t parent, int devNull, int out, const char* program,
                               char* const* argv, char* const* envp) {
    // The kernel sends SIGTERM when the game goes, however it goes; a game that already went
    // before this line would never send it, so that case stops here.
    if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent)
        _exit(127);
    // A blocked signal stays blocked across fork and exec, so the mask is emptied; otherwise the
    // server might never receive the SIGTERM that Stop or the kernel sends.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (dup2(devNull, STDIN_FILENO) < 0 || dup2(out, STDOUT_FILENO) < 0)
        _exit(127);
    // The game's own descriptors (its window, audio, sockets) are none of the server's business.
    close_range(3, ~0U, 0);
    // execve returns only on failure. _exit then skips the exit handlers and stdio buffers copied
    // from the game, and 127 becomes the exit code the parent sees.
    execve(program, argv, envp);
    _exit(127);
}

}  // namespace

std::optional<std::uint16_t> ParseListeningLine(const std::string& line) {
    const std::string_view prefix = kListeningLine;
    if (line.size() <= prefix.size() || line.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    const char* first = line.data() + prefix.size();
    const char* last = line.data() + line.size();
    unsigned port = 0;
    const auto [end, error] = std::from_chars(first, last, port);
    // The number must reach the line's end and fit a port: 0, 70000 or "8080 x" after the prefix
    // all give nullopt.
    if (error != std::errc{} || end != last || port == 0 || port > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(port);
}

ServerProcess::ServerProcess(const std::filesystem::path& program,
                             const std::vector<std::string>& arguments,
                             const std::vector<std::string>& environment) {
    // All texts and pointer lists are built before the fork: if another thread held the
    // allocator's lock at that moment, allocating in the child could hang.
    std::string programText = program.string();
    std::vector<std::string> argvTexts{programText};
    argvTexts.insert(argvTexts.end(), arguments.begin(), arguments.end());
    std::vector<std::string> envTexts = EnvironmentWith(environment);
    const std::vector<char*> argv = Pointers(argvTexts);
    const std::vector<char*> envp = Pointers(envTexts);

    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
    const int devNull = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const pid_t parent = getpid();
    const pid_t pid = devNull < 0 ? -1 : fork();
    if (pid == 0)
        BecomeServer(parent, devNull, pipeEnds[1], programText.c_str(), argv.data(), envp.data());
    // Saved at once, since the close calls below may overwrite errno. If /dev/null could not be
    // opened, fork was skipped and this is open's error.
    const int forkError = errno;
    // While the parent held this end open, reading would never report the end of the output, even
    // with the server gone.
    close(pipeEnds[1]);
    if (devNull >= 0)
        close(devNull);
    if (pid < 0) {
        close(pipeEnds[0]);
        throw std::runtime_error("cannot start " + programText + ": " + std::strerror(forkError));
    }
    _pid = pid;
    _out = pipeEnds[0];
    // Non-blocking, so that ReadReady returns once the pipe is empty instead of waiting for the
    // server's next line.
    fcntl(_out, F_SETFL, fcntl(_out, F_GETFL) | O_NONBLOCK);
}

ServerProcess::~ServerProcess() {
    Stop();
}

// Appends what the pipe holds now to `_pending`. True means that the pipe is merely empty and more
// may come; false means end of output, a read error or a closed pipe.
bool ServerProcess::ReadReady() {
    if (_out < 0)
        return false;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(_out, buffer, sizeof buffer);
        if (got > 0) {
            _pending.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

// An unfinished line stays for later: "ab\ncd" yields "ab" and leaves "cd" in `_pending`.
std::optional<std::string> ServerProcess::TakeLine() {
    const std::size_t end = _pending.find('\n');
    if (end == std::string::npos)
        return std::nullopt;
    std::string line = _pending.substr(0, end);
    _pending.erase(0, end + 1);
    return line;
}

std::uint16_t ServerProcess::WaitForPort(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        const bool open = ReadReady();
        // The line is looked at before `open`, so one written just before the server ended still
        // counts.
        if (const std::optional<std::string> line = TakeLine()) {
            if (const auto port = ParseListeningLine(*line))
                return *port;
            Stop();
            throw std::runtime_error("the server said \"" + *line + "\" instead of its port");
        }
        if (!open) {
            const int code = Stop();
            throw std::runtime_error("the server ended before it listened (exit code " +
                                     std::to_string(code) + ")");
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            Stop();
            throw std::runtime_error("the server did not say its port within " +
                                     std::to_string(timeout.count()) + " ms");
        }
        pollfd ready{_out, POLLIN, 0};
        // The result is not needed: after data, a hang-up, a signal or a timeout, the next round
        // reads again and checks the deadline itself.
        poll(&ready, 1, static_cast<int>(left.count()));
    }
}

std::vector<std::string> ServerProcess::Drain() {
    ReadReady();
    std::vector<std::string> lines;
    while (std::optional<std::string> line = TakeLine())
        lines.push_back(std::move(*line));
    return lines;
}

bool ServerProcess::Running() {
    // A child can be reaped only once, and its pid may then be given to another process, so a
    // known status ends the matter here.
    if (_status)
        return false;
    int status = 0;
    if (waitpid(_pid, &status, WNOHANG) == _pid)
        _status = status;
    return !_status;
}

int ServerProcess::Stop(std::chrono::milliseconds grace) {
    // kill with a pid of 0 or -1 would signal a whole group of processes, hence the check.
    if (_pid > 0 && Running()) {
        kill(_pid, SIGTERM);
        const auto deadline = Clock::now() + grace;
        // Its last lines are read (and dropped) meanwhile, so a full pipe cannot hold it up.
        while (Running() && Clock::now() < deadline) {
            ReadReady();
            _pending.clear();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (Running()) {
            // SIGKILL cannot be caught or ignored, so this wait has no deadline; it is only
            // repeated when a signal interrupts it.
            kill(_pid, SIGKILL);
            int status = 0;
            while (waitpid(_pid, &status, 0) < 0 && errno == EINTR) {
            }
            _status = status;
        }
    }
    // A repeated call, such as the destructor's after a failed WaitForPort, finds the pipe closed
    // and the status kept, and returns the same code.
    if (_out >= 0) {
        close(_out);
        _out = -1;
    }
    return _status ? ExitCodeOf(*_status) : -1;
}

}  // namespace hexfall
