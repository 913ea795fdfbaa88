#include "app/game_app.hpp"
#include "app/options.hpp"
#include "app/quit_signals.hpp"

int main(int argc, char** argv) {
    const hexfall::ParseResult parsed = hexfall::ParseCommandLine(argc, argv);
    if (!parsed.options)
        return parsed.exitCode;
    hexfall::InstallQuitSignals();
    return hexfall::RunGame(*parsed.options);
}
