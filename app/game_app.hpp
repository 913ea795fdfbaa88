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

/// What a booted game's run does last, with the engine still whole and the exit code: the
/// process's `main` ends there without tearing the engine down (see ExitWithoutTearDown).
using RunEnd = std::function<void(engine::Engine&, int exitCode)>;

/// Runs the game as the options say and returns the process exit code. In every mode an asset
/// error ends the run with its message on stderr and exit code 1. `atEnd`, when given, is called
/// at the end of a run of the booted game (windowed, headless, autoplay), after its progress is
/// saved and its output written.
int RunGame(const Options& options, const RunEnd& atEnd = {});

}  // namespace hexfall
