#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hexfall {

/// Everything the command line can ask for.
struct Options {
    bool headless = false;
    int frames = -1;  ///< stop after this many frames; -1 runs until quit
    std::optional<std::uint64_t> seed;
    std::filesystem::path dataDir;
    std::filesystem::path assetDir;
    bool vsync = true;
    /// Write a PNG of the window after `screenshotAfter` seconds, then exit.
    std::filesystem::path screenshotFile;
    double screenshotAfter = 2.0;
    /// Draw the rendering benchmark's arena and print frame times instead of playing.
    bool benchRender = false;
    /// Rendering quality level by name ("Low", "Medium", "High", "Ultra"); empty keeps the default.
    std::string quality;
    /// How the local ad network fills requests: "always", "never", "delay" or "delay:<seconds>".
    std::string ads = "always";
    /// The file that plays the remote-configuration server; empty uses remote_config.json in the
    /// data directory.
    std::filesystem::path remoteConfigFile;
    /// Play bots-only arenas and print their eliminations instead of the game (headless).
    bool botsOnly = false;
    /// The game plays itself through its windows: a bot steers the player's character and each
    /// window's way-on button is pressed after a short pause.
    bool autoplay = false;
    /// How many matches to play with --bots-only, --autoplay, --server or --join (--server: 0 is
    /// no limit).
    int matches = 1;
    /// With --bots-only: a CSV with one row per elimination; empty writes none.
    std::filesystem::path reportFile;
    /// Play this recorded match back instead of the game; empty plays the game.
    std::filesystem::path replayFile;
    /// The language to show ("ru"); empty follows the settings, then the desktop's locale.
    std::string language;
    /// Serve a room of people, headless, instead of playing (see RunServer).
    bool server = false;
    /// The UDP port a --server listens on (0: any free one) or a --join target's default.
    std::uint16_t port = 7457;  // vinto::game::net::kDefaultPort
    /// With --server: start a match once this many people are in (0: 20 s after the first).
    int players = 0;
    /// With --server: the host's secret is in $HEXFALL_HOST_TOKEN.
    bool hostTokenEnv = false;
    /// Join the room at this HOST[:PORT] instead of playing alone; empty plays alone.
    std::string join;
    /// With --join: one JSON line per frame of what this client shows.
    std::filesystem::path netTraceFile;
    /// Show every log line on the console, not only warnings, errors and milestones.
    bool verbose = false;
};

/// Result of parsing: options to run with, or an exit code (0 after --help, 2 for bad usage).
struct ParseResult {
    std::optional<Options> options;
    int exitCode = 0;
};

ParseResult ParseCommandLine(int argc, const char* const* argv);

/// $XDG_DATA_HOME/hexfall, else ~/.local/share/hexfall.
std::filesystem::path DefaultDataDir();
/// $HEXFALL_ASSET_DIR, else the first of AssetDirCandidates that holds the assets.
std::filesystem::path DefaultAssetDir();

}  // namespace hexfall
