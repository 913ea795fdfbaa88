#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hexfall {

/// The first line a server prints once its port is bound; the port number follows it.
inline constexpr const char* kListeningLine = "hexfall server: listening on port ";

/// The port in a server's first line ("hexfall server: listening on port 7457"), or nothing
/// when the line is anything else.
std::optional<std::uint16_t> ParseListeningLine(const std::string& line);

/// A room server run as a child of this game: started with a fixed argument list and extra
/// environment variables (a secret goes there, never on the command line), its standard output
/// on a pipe, standard input from /dev/null. The child asks the kernel to end it when this
/// process dies, so a crashed game leaves no server behind; Stop (and the destructor) end it
/// with SIGTERM, then SIGKILL if it has not gone after a bounded wait, and reap it.
class ServerProcess {
  public:
    /// Starts `program` with `arguments` (argv[1]...) and `environment` ("NAME=value") added to
    /// this process's own. Throws std::runtime_error when it cannot be started.
    ServerProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    /// Waits at most `timeout` for the first line and returns the port it names. Throws
    /// std::runtime_error, the child stopped, when the line does not come in time, the child
    /// ends first or says something else.
    std::uint16_t WaitForPort(std::chrono::milliseconds timeout);
    /// Reads whatever the child has printed since, without waiting, and returns the whole
    /// lines (a pipe nobody empties would stall the server once full).
    std::vector<std::string> Drain();
    /// Whether the child is still running (reaps it if it has ended).
    bool Running();
    /// Ends the child: SIGTERM, up to `grace` for it to go, then SIGKILL; always reaps it.
    /// Returns how it ended: its exit code, or 128 + the signal. Does nothing the second time.
    int Stop(std::chrono::milliseconds grace = std::chrono::seconds(2));

    [[nodiscard]] pid_t Pid() const { return _pid; }

  private:
    /// Reads what is ready into `_pending`; false at the end of the child's output.
    bool ReadReady();
    /// Takes the first whole line out of `_pending`, if there is one.
    std::optional<std::string> TakeLine();

    pid_t _pid = -1;
    int _out = -1;
    std::string _pending;
    std::optional<int> _status;
};

}  // namespace hexfall
