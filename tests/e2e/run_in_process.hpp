#pragma once

#include <string>
#include <utility>
#include <vector>

namespace hexfall::test {

/// Parses `arguments` as `hexfall` would and runs the game in this process with the repository's
/// assets: what it printed on standard output, and its exit code (the parser's for bad usage).
std::pair<std::string, int> RunCommandLine(std::vector<const char*> arguments);

}  // namespace hexfall::test
