#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace hexfall {

struct Options;

/// Loads the translations beside the assets and shows the language asked for: --language, else
/// the one chosen in the settings (kept in prefs.json), else the desktop's locale, else English.
/// Throws std::runtime_error for a --language the game has no translation for.
void SetUpLanguage(engine::Engine& engine, const std::string& commandLineLanguage);

}  // namespace hexfall
