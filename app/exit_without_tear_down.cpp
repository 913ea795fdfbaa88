/*
 * Finishes pending GIF saves, flushes the output and ends the process through _Exit, which runs no
 * destructors or atexit handlers.
 */
#include "app/exit_without_tear_down.hpp"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "engine/gif/gif_recorder.hpp"

namespace hexfall {

void ExitWithoutTearDown(engine::Engine& engine, int exitCode) {
    for (engine::gif::GifRecorder* recorder :
         engine.FindObjectsOfType<engine::gif::GifRecorder>(true))
        recorder->FinishSaves();
    std::cout.flush();
    std::cerr.flush();
    // A null argument flushes every open C output stream, which _Exit is not bound to do.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

}  // namespace hexfall
