#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/subsystem.hpp"
#include "engine/text/font.hpp"
#include "engine/text/glyph_atlas.hpp"

namespace engine {
class Engine;
}

namespace engine::text {

/// The fonts of a running game and the one glyph atlas they share. Fonts are files under
/// assets/Resources/Fonts/, opened on first use and kept for the engine's life. The renderer
/// uploads Atlas() pages (see GlyphPage::version); UI labels and 3D text lay out with
/// DefaultFont(). Reach it with engine.GetSubsystem<TextSystem>(). Works headless.
class TextSystem : public Subsystem {
  public:
    /// Resource path (below Resources/, without extension) of the game's font.
    static constexpr std::string_view kDefaultFont = "Fonts/wqy-microhei";

    explicit TextSystem(Engine& engine);
    ~TextSystem() override;

    [[nodiscard]] GlyphAtlas& Atlas() { return _atlas; }
    /// WenQuanYi Micro Hei: Latin, Cyrillic, Greek and CJK. Throws std::runtime_error when the
    /// font file is missing.
    Font& DefaultFont();
    /// A font by resource path ("Fonts/wqy-microhei"); .ttc then .ttf is tried; face 0.
    Font& GetFont(std::string_view resourcePath);

  private:
    Engine& _engine;
    GlyphAtlas _atlas;
    std::map<std::string, std::unique_ptr<Font>, std::less<>> _fonts;
};

}  // namespace engine::text
