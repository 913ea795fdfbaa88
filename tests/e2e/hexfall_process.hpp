#pragma once

#include <string>
#include <vector>

namespace hexfall::test {

/// What a run of the built `hexfall` executable left behind.
struct ProcessResult {
    int exitCode = -1;  ///< -1 when the process ended by a signal
    int signal = 0;     ///< the signal that ended it, 0 when it exited
    std::string out;
    std::string err;
};

/// Runs the built `hexfall` with `arguments` in this process's environment and waits for it.
ProcessResult RunHexfall(const std::vector<std::string>& arguments);

}  // namespace hexfall::test
