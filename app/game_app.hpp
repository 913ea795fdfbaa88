#pragma once

#include <functional>
#include <memory>

#include "app/options.hpp"
#include "engine/core/engine.hpp"

namespace hexfall {

/// Frame length of headless runs, in seconds.
inline constexpr float kHeadlessFrameDelta = 1.0f / 60.0f;

/// A booted game: an engine with every component type registered and "SampleScene" loaded.
/// `beforeScene`, when given, runs just before the scene loads (the store is open, nothing of
/// the game exists yet). Throws engine::AssetError when a scene file or the designer catalogue
/// is faulty.
std::unique_ptr<engine::Engine> BootGame(
    const Options& options, const std::function<void(engine::Engine&)>& beforeScene = {});

/// Runs the game as the options say and returns the process exit code. In every mode an asset
/// error ends the run with its message on stderr and exit code 1.
int RunGame(const Options& options);

}  // namespace hexfall
