/*
 * Flushes the preferences store and, if that fails, reports the file and the reason on the error
 * stream.
 */
#include "app/save_progress.hpp"

#include <iostream>

#include "engine/core/engine.hpp"

namespace hexfall {

bool SaveProgressAtExit(engine::Engine& engine) {
    engine::PrefsStore& prefs = engine.GetPrefs();
    if (prefs.Flush())
        return true;
    std::cerr << "hexfall: could not save progress to " << prefs.File().string() << ": "
              << prefs.FlushError() << "\n";
    return false;
}

}  // namespace hexfall
