#include <exception>
#include <iostream>

#include "app/exit_without_tear_down.hpp"
#include "app/game_app.hpp"
#include "app/options.hpp"
#include "app/quit_signals.hpp"

// Every mode's failure ends here as a message and exit code 1: RunGame reports asset errors
// itself, and whatever else escapes any mode is caught below rather than aborting the process.
int main(int argc, char** argv) {
    try {
        const hexfall::ParseResult parsed = hexfall::ParseCommandLine(argc, argv);
        if (!parsed.options)
            return parsed.exitCode;
        hexfall::InstallQuitSignals();
        if (hexfall::kTearDownAtExit)
            return hexfall::RunGame(*parsed.options);
        return hexfall::RunGame(*parsed.options, hexfall::ExitWithoutTearDown);
    } catch (const std::exception& e) {
        std::cerr << "hexfall: " << e.what() << "\n";
        return 1;
    }
}
