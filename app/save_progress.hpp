#pragma once

namespace engine {
class Engine;
}

namespace hexfall {

/// The last save of a run: flushes the progress store. When it cannot be written, prints
/// "hexfall: could not save progress to <file>: <reason>" and returns false, so that the run
/// ends with a non-zero exit code instead of silently losing progress.
bool SaveProgressAtExit(engine::Engine& engine);

}  // namespace hexfall
