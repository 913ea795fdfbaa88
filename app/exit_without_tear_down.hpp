#pragma once

#include "engine/core/engine.hpp"

namespace hexfall {

/// Ends the process with `exitCode` once nothing is left that must outlive it: GIF saves still
/// being written are waited for and the output is flushed (progress was saved when the run
/// ended). The scene, the GL context, SDL and the libraries' own clean-up are not undone one by
/// one; the system takes all of it back at once, about 30 ms sooner on a windowed run.
[[noreturn]] void ExitWithoutTearDown(engine::Engine& engine, int exitCode);

}  // namespace hexfall
