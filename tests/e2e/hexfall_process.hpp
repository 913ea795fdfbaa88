#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_dir.hpp"

namespace hexfall::test {

/// What a run of the built `hexfall` executable left behind.
struct ProcessResult {
    int exitCode = -1;  ///< -1 when the process ended by a signal
    int signal = 0;     ///< the signal that ended it, 0 when it exited
    std::string out;
    std::string err;
};

/// The built `hexfall`, started with `arguments` in this process's environment (standard input
/// from /dev/null) and left to run until Wait; several may run at once. One not waited for is
/// killed and reaped when it goes.
class HexfallProcess {
  public:
    explicit HexfallProcess(const std::vector<std::string>& arguments);
    ~HexfallProcess();
    HexfallProcess(const HexfallProcess&) = delete;
    HexfallProcess& operator=(const HexfallProcess&) = delete;

    /// Waits for the process to end (once) and collects what it printed.
    ProcessResult Wait();
    /// Waits at most `seconds` for the process to end; none (it is still running) after that.
    std::optional<ProcessResult> WaitFor(double seconds);
    /// What it has printed on stdout so far.
    [[nodiscard]] std::string OutSoFar() const;
    /// Sends it `signal` (SIGKILL, SIGTERM...).
    void Signal(int signal);

  private:
    /// The process ended with `status` (from waitpid): its exit and what it wrote.
    ProcessResult Ended(int status);

    TempDir _capture;
    pid_t _pid = -1;
};

/// Runs the built `hexfall` with `arguments` and waits for it.
ProcessResult RunHexfall(const std::vector<std::string>& arguments);

}  // namespace hexfall::test
