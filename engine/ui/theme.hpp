#pragma once

#include <optional>
#include <string_view>

#include "engine/core/math.hpp"

namespace engine {
class FieldReader;
}

namespace engine::ui {

/// The game's look in one place: a small palette, corner radii and type sizes (canvas units of
/// the 1080 × 1920 reference layout). Templates name colours as "@name" (see NamedColor).
namespace theme {

constexpr Color kBackground{0.07f, 0.09f, 0.16f, 1.0f};  ///< #121729 deep navy
constexpr Color kPanel{0.13f, 0.16f, 0.27f, 0.97f};      ///< #212945 window body
constexpr Color kPanelLight{0.20f, 0.24f, 0.38f, 1.0f};  ///< #333D61 inner cards, fields
constexpr Color kStroke{1.0f, 1.0f, 1.0f, 0.10f};        ///< hairline borders
constexpr Color kAccent{1.0f, 0.54f, 0.24f, 1.0f};       ///< #FF8A3D main action
constexpr Color kAccentDark{0.85f, 0.38f, 0.12f, 1.0f};  ///< #D9611F its border
constexpr Color kPositive{0.20f, 0.78f, 0.48f, 1.0f};    ///< #33C77A rewards, "on"
constexpr Color kDanger{1.0f, 0.30f, 0.37f, 1.0f};       ///< #FF4D5E badges, warnings
constexpr Color kGold{1.0f, 0.78f, 0.24f, 1.0f};         ///< #FFC83D currency, stars
constexpr Color kText{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kTextMuted{0.72f, 0.75f, 0.85f, 1.0f};  ///< #B8BFD9 secondary text
constexpr Color kTextDark{0.10f, 0.11f, 0.18f, 1.0f};   ///< text on light buttons
constexpr Color kShade{0.02f, 0.03f, 0.08f, 0.72f};     ///< modal shade
constexpr Color kShadow{0.0f, 0.0f, 0.0f, 0.35f};       ///< drop shadows

constexpr float kRadiusSmall = 14.0f;
constexpr float kRadius = 28.0f;
constexpr float kRadiusLarge = 44.0f;

constexpr float kFontSmall = 32.0f;
constexpr float kFontBody = 44.0f;
constexpr float kFontButton = 52.0f;
constexpr float kFontTitle = 72.0f;

/// A palette colour by name ("accent", "panel", "text-muted"...), or nothing.
std::optional<Color> NamedColor(std::string_view name);

}  // namespace theme

/// Reads a colour field that may also be a palette name written "@accent" (optionally with an
/// alpha: "@shade/0.5"); otherwise the usual "#rrggbb(aa)" or [r, g, b(, a)].
void ReadColor(const FieldReader& fields, const char* name, Color& out);

}  // namespace engine::ui
