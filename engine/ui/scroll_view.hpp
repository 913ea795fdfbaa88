#pragma once

#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/pointer_events.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine::ui {

/// Scrolls its `content` inside a viewport (its own rectangle unless set) by dragging and by
/// the wheel, with inertia after a flick. The content never leaves a gap: it is clamped so it
/// covers the viewport, and content smaller than the viewport sits at its left (top) edge.
/// Put a RectMask on the viewport to clip the content.
class ScrollView : public Component, public DragHandler, public ScrollHandler {
  public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = false;
    bool inertia = true;
    /// Fraction of the velocity left after one second of coasting.
    float decelerationRate = 0.135f;
    /// Canvas units moved per wheel notch.
    float scrollSensitivity = 60.0f;
    Event<Vec2> onValueChanged;

    /// 0 shows the start (left / top), 1 the end; 0 on an axis where everything fits.
    [[nodiscard]] Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 value);
    [[nodiscard]] Vec2 Velocity() const { return _velocity; }
    void StopMovement() { _velocity = Vec2(0.0f); }

    void LateUpdate() override;
    void OnBeginDrag(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnEndDrag(const PointerEventData& event) override;
    void OnScroll(const PointerEventData& event) override;
    void Deserialize(FieldReader& fields) override;

  private:
    [[nodiscard]] RectTransform* Viewport() const;
    /// How far content must move (canvas units) to satisfy the clamp.
    [[nodiscard]] Vec2 ClampOffset() const;
    void MoveContent(Vec2 delta);
    void Clamp();

    bool _dragging = false;
    Vec2 _dragStartContent{0.0f};
    Vec2 _dragStartPointer{0.0f};
    Vec2 _lastContent{0.0f};
    Vec2 _velocity{0.0f};
};

}  // namespace engine::ui
