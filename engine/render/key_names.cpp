/*
 * Translates a key name to an SDL keycode and back to SDL's spelling, returning nullopt if the
 * code is unknown or its name is empty.
 */
#include "engine/render/key_names.hpp"

#include <SDL.h>

namespace engine::render {

std::optional<std::string> CanonicalKeyName(std::string_view name) {
    const std::string text(name);
    const SDL_Keycode code = SDL_GetKeyFromName(text.c_str());
    if (code == SDLK_UNKNOWN)
        return std::nullopt;
    const char* canonical = SDL_GetKeyName(code);
    if (!canonical || !*canonical)
        return std::nullopt;
    return std::string(canonical);
}

}  // namespace engine::render
