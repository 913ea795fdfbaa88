#pragma once

#include <filesystem>

namespace engine {
class Engine;
}

namespace hexfall::test {

/// The repository's po/ folder, beside the assets.
std::filesystem::path TranslationsDir();
/// Loads the game's translations into `engine`, showing English, as the app does at start.
void LoadTranslations(engine::Engine& engine);

}  // namespace hexfall::test
