#pragma once

#include "core/device/accessibility_manager.hpp"
#include "core/managers/i_base_manager.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"

namespace vinto::game::Level {

/// Paints every floor tile in the palette the accessibility settings choose, at once and for
/// tiles built later: the tiles' shared material "Materials/Cell" samples "Textures/CellPalette"
/// (standard) or "Textures/CellPaletteColourBlind" (Okabe-Ito colours of distinct lightness,
/// crumbling towards dark rather than white). Needs AccessibilityManager in the registry.
class CellPalette : public engine::Component, public core::Managers::IBaseManager {
  public:
    static constexpr const char* MATERIAL = "Materials/Cell";
    static constexpr const char* STANDARD_TEXTURE = "Textures/CellPalette";
    static constexpr const char* COLOUR_BLIND_TEXTURE = "Textures/CellPaletteColourBlind";

    void Awake() override;
    void OnDestroy() override;

  private:
    void Show(core::Managers::Accessibility::TilePalette palette);

    engine::SubscriptionId _changed = 0;
};

}  // namespace vinto::game::Level
