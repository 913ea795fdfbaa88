/*
 * Opens fonts on first request and caches them by resource path, building each against the one
 * shared atlas, so repeated requests return the same Font.
 */
#include "engine/text/text_system.hpp"

#include <filesystem>
#include <stdexcept>

#include "engine/core/engine.hpp"

namespace engine::text {

TextSystem::TextSystem(Engine& engine) : _engine(engine) {}

TextSystem::~TextSystem() = default;

Font& TextSystem::DefaultFont() {
    return GetFont(kDefaultFont);
}

Font& TextSystem::GetFont(std::string_view resourcePath) {
    if (auto it = _fonts.find(resourcePath); it != _fonts.end())
        return *it->second;
    const Resources& resources = _engine.GetResources();
    std::filesystem::path file = resources.ResourceFile(resourcePath, ".ttc");
    if (!std::filesystem::exists(file))
        file = resources.ResourceFile(resourcePath, ".ttf");
    if (!std::filesystem::exists(file))
        throw std::runtime_error("font: no file for \"" + std::string(resourcePath) + "\" below " +
                                 resources.AssetDir().string());
    // A failed open throws before the map is touched, so a later call tries the files again.
    // Entries are never erased, which keeps returned references valid.
    auto font = std::make_unique<Font>(file, 0, _atlas);
    return *_fonts.emplace(std::string(resourcePath), std::move(font)).first->second;
}

}  // namespace engine::text
