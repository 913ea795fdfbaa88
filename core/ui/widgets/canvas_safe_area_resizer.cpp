/*
 * Polls the safe area and moves the panel's anchors only when the rectangle differs from the last
 * one, so an unchanged screen costs one comparison per frame.
 */
#include "core/ui/widgets/canvas_safe_area_resizer.hpp"

#include "engine/core/engine.hpp"
#include "engine/ui/rect_transform.hpp"

namespace vinto::core::UI {

void CanvasSafeAreaResizer::Awake() {
    // Must come before Refresh, which needs the panel to apply the first area.
    Panel = GetGameObject().GetComponent<engine::ui::RectTransform>();
    Refresh();
}

void CanvasSafeAreaResizer::Update() {
    Refresh();
}

engine::Rect CanvasSafeAreaResizer::GetSafeArea() const {
    return GetEngine().GetScreen().safeArea;
}

void CanvasSafeAreaResizer::Refresh() {
    const engine::Rect area = GetSafeArea();
    if (area != LastSafeArea)
        ApplySafeArea(area);
}

void CanvasSafeAreaResizer::ApplySafeArea(const engine::Rect& area) {
    // Recorded even without a panel, so such an object does not try again each frame.
    LastSafeArea = area;
    if (!Panel)
        return;
    const engine::Screen& screen = GetEngine().GetScreen();
    const auto [anchorMin, anchorMax] = engine::ui::AnchorsCovering(
        area, static_cast<float>(screen.width), static_cast<float>(screen.height));
    Panel->anchorMin = anchorMin;
    Panel->anchorMax = anchorMax;
}

}  // namespace vinto::core::UI
