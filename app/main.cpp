#include "app/game_app.hpp"
#include "app/options.hpp"

int main(int argc, char** argv) {
    const hexfall::ParseResult parsed = hexfall::ParseCommandLine(argc, argv);
    if (!parsed.options)
        return parsed.exitCode;
    return hexfall::RunGame(*parsed.options);
}
