#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/match/replay_file.hpp"

namespace engine {
class Engine;
}
namespace vinto::game::match {
class ReplayDriver;
}

namespace hexfall {

struct Options;

/// A game booted to play `recording` back: its store is a copy of the recorded one in memory
/// (no data directory) and its ReplayDriver exists before the scene. Run it with the driver's
/// BeginFrame as each frame's delta.
struct BootedReplay {
    std::unique_ptr<engine::Engine> engine;
    vinto::game::match::ReplayDriver* driver = nullptr;
};
BootedReplay BootReplay(const Options& options, vinto::game::match::Replay recording);

/// `hexfall --replay FILE`: plays the recorded match back on a copy of the record it was played
/// with, kept in memory (nothing is saved, the data directory is not touched). With --headless it
/// prints the match's elimination lines and exits 0 once the recorded frames have run; in a
/// window the match is shown as it was and the game exits at the end of the recording, on Esc or
/// when the replay's result window is left. A file that cannot be played ends the run with
/// "hexfall: replay FILE: <why>" and exit code 1.
int RunReplay(const Options& options);

/// The command line of the second window that "Watch replay" opens for `file` (argv[0] first):
/// the same assets, data directory and quality, every value joined to its option.
std::vector<std::string> WatchReplayArguments(const Options& options,
                                              const std::filesystem::path& file);

/// In a window: the result window's "Watch replay" opens the match just played in a second
/// window (this program again, with --replay), leaving this one where it is.
void OfferReplays(engine::Engine& engine, const Options& options);

}  // namespace hexfall
