/*
 * Keeps the tiles' shared material on the texture of the chosen palette. Awake subscribes to
 * setting changes and shows the current palette, and OnDestroy ends the subscription.
 */
#include "game/level/cell_palette.hpp"

#include "core/managers/game_manager.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/render_assets.hpp"
#include "engine/render/renderer.hpp"

namespace vinto::game::Level {
namespace {

using core::Managers::Accessibility::AccessibilityManager;
using core::Managers::Accessibility::TilePalette;

AccessibilityManager& Settings() {
    return *core::Managers::GameManager::instance()->GetManager<AccessibilityManager>();
}

}  // namespace

void CellPalette::Awake() {
    _changed = Settings().Changed.Subscribe([this] { Show(Settings().Palette()); });
    // The subscription reports only later changes, so the palette already chosen is applied here.
    Show(Settings().Palette());
}

void CellPalette::OnDestroy() {
    // The handler captures this and must not outlive the component. The registry or its manager
    // may already be gone at teardown, hence the checks.
    auto* registry = core::Managers::GameManager::instance();
    if (registry && registry->HasManager<AccessibilityManager>())
        registry->GetManager<AccessibilityManager>()->Changed.Unsubscribe(_changed);
}

void CellPalette::Show(TilePalette palette) {
    auto& assets = GetEngine().GetSubsystem<engine::render::Renderer>().Assets();
    auto material = assets.LoadMaterial(MATERIAL);
    const auto& current = material->texture;
    // The new texture takes over the filter and wrap of the one it replaces; a material without a
    // texture gets Linear and Clamp.
    const auto filter = current ? current->Filter() : engine::render::TextureFilter::Linear;
    const auto wrap = current ? current->Wrap() : engine::render::TextureWrap::Clamp;
    material->texture = assets.LoadTexture(
        palette == TilePalette::ColourBlindSafe ? COLOUR_BLIND_TEXTURE : STANDARD_TEXTURE, filter,
        wrap);
}

}  // namespace vinto::game::Level
