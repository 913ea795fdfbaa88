#pragma once

#include <memory>

#include "app/options.hpp"
#include "engine/core/engine.hpp"

namespace hexfall {

/// Frame length of headless runs, in seconds.
inline constexpr float kHeadlessFrameDelta = 1.0f / 60.0f;

/// A booted game: an engine with every component type registered and "SampleScene" loaded.
/// Throws engine::AssetError when a scene file or the designer catalogue is faulty.
std::unique_ptr<engine::Engine> BootGame(const Options& options);

/// Runs the game as the options say and returns the process exit code. In every mode an asset
/// error ends the run with its message on stderr and exit code 1.
int RunGame(const Options& options);

}  // namespace hexfall
