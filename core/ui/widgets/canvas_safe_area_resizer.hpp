#pragma once

#include "engine/core/component.hpp"
#include "engine/core/input.hpp"
#include "engine/core/ref.hpp"

namespace engine::ui {
class RectTransform;
}

namespace vinto::core::UI {

/// Keeps its own rectangle on the screen's safe area (notches, rounded corners): whenever the
/// safe area differs from the one last applied, the panel's anchors are set so that it covers
/// exactly that area. Checked at creation and every frame; offsets are left as authored (zero
/// for a panel that is to cover the area exactly).
class CanvasSafeAreaResizer : public engine::Component {
  public:
    engine::Ref<engine::ui::RectTransform> Panel;
    /// The area applied last, in screen pixels (origin bottom-left); all zeros until then.
    engine::Rect LastSafeArea{0, 0, 0, 0};

    void Refresh();
    /// The screen's current safe area in pixels.
    [[nodiscard]] engine::Rect GetSafeArea() const;
    void ApplySafeArea(const engine::Rect& area);

    void Awake() override;
    void Update() override;
};

}  // namespace vinto::core::UI
