#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/device/accessibility_data.hpp"
#include "core/managers/i_base_manager.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"

namespace vinto::core::Managers::Accessibility {

/// How floor tiles show their state.
enum class TilePalette : std::uint8_t {
    Standard,         ///< the designed colours; a crumbling tile fades to white
    ColourBlindSafe,  ///< colour-blind-safe colours, told apart by lightness and a mark
};

enum class SteerSide : std::uint8_t { Left, Right };

/// What became of a request to bind a steering key.
enum class BindResult : std::uint8_t {
    Bound,     ///< the side now has the key
    Swapped,   ///< the other side had the key and now has this side's old one
    Reserved,  ///< the key keeps another job (see IsReservedKey); nothing changed
    Unknown,   ///< no key has that name; nothing changed
};

/// The settings that make the game easier to see and play: the tile palette, the UI size and
/// the two steering keys. Stored under "accessibility" (defaults when absent or unreadable; a
/// value it cannot use is logged and replaced by its default, a UI size out of range is
/// clamped) and applied at once: the UI size to the engine's UI, the keys to its input. Each
/// change is saved and raises Changed.
class AccessibilityManager : public engine::Component, public IBaseManager {
  public:
    static constexpr int MIN_UI_SCALE = 75;
    static constexpr int MAX_UI_SCALE = 150;
    static constexpr int UI_SCALE_STEP = 5;
    static constexpr const char* DEFAULT_LEFT_KEY = "A";
    static constexpr const char* DEFAULT_RIGHT_KEY = "D";

    /// Raised after every change of a setting.
    engine::Event<> Changed;

    [[nodiscard]] TilePalette Palette() const { return _palette; }
    void SetPalette(TilePalette palette);
    /// The UI size in per cent, MIN_UI_SCALE ... MAX_UI_SCALE, a multiple of UI_SCALE_STEP.
    [[nodiscard]] int UiScale() const { return _uiScale; }
    /// Clamped to the range and rounded to the nearest step.
    void SetUiScale(int percent);
    [[nodiscard]] const std::string& SteerKey(SteerSide side) const;
    /// Binds `keyName` (any spelling the platform knows, "a" or "A") to a side. A key the
    /// other side has is swapped over, so each side always has one key of its own.
    BindResult BindSteerKey(SteerSide side, std::string_view keyName);
    /// Enter, Space and Esc belong to the windows' buttons and to quitting, the arrows always
    /// steer their own way and F11 switches full screen: none of them can be bound.
    [[nodiscard]] static bool IsReservedKey(std::string_view canonicalName);

    void Awake() override;

  private:
    void LoadSettings();
    void Apply();
    void Save();

    TilePalette _palette = TilePalette::Standard;
    int _uiScale = 100;
    std::string _left = DEFAULT_LEFT_KEY;
    std::string _right = DEFAULT_RIGHT_KEY;
};

/// "Standard" / "ColourBlindSafe", the stored names.
[[nodiscard]] const char* PaletteName(TilePalette palette);
[[nodiscard]] std::optional<TilePalette> ParsePalette(std::string_view name);

}  // namespace vinto::core::Managers::Accessibility
