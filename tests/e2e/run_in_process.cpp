/*
 * Feeds test arguments through the real command-line parser and game, then hands back the captured
 * standard output with the exit code.
 */
#include "tests/e2e/run_in_process.hpp"

#include <gtest/gtest.h>

#include "app/game_app.hpp"
#include "app/options.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {

std::pair<std::string, int> RunCommandLine(std::vector<const char*> arguments) {
    // The parser takes a C-style argv, whose first entry is the program name.
    arguments.insert(arguments.begin(), "hexfall");
    const ParseResult parsed =
        ParseCommandLine(static_cast<int>(arguments.size()), arguments.data());
    // Capture has not started yet, so bad usage returns empty text.
    if (!parsed.options)
        return {"", parsed.exitCode};
    Options options = *parsed.options;
    options.assetDir = AssetDir();
    ::testing::internal::CaptureStdout();
    const int code = RunGame(options);
    return {::testing::internal::GetCapturedStdout(), code};
}

}  // namespace hexfall::test
