#pragma once

#include "engine/core/engine.hpp"
#include "engine/core/sanitizer.hpp"

namespace hexfall {

// A sanitized build tears down as usual: its leak check runs at exit and must see every block
// the game still holds.
inline constexpr bool kTearDownAtExit = engine::kAddressSanitized;

/// Ends the process with `exitCode` once nothing is left that must outlive it: GIF saves still
/// being written are waited for and the output is flushed (progress was saved when the run
/// ended). The scene, the GL context, SDL and the libraries' own clean-up are not undone one by
/// one; the system takes all of it back at once, about 30 ms sooner on a windowed run.
[[noreturn]] void ExitWithoutTearDown(engine::Engine& engine, int exitCode);

}  // namespace hexfall
