/*
 * Scrolls a content rectangle behind a viewport by changing the content's anchored position.
 * Dragging, the wheel, inertia and SetNormalizedPosition all move it through MoveContent, which
 * ignores switched-off axes, and then call Clamp to pull it back within the edges. LateUpdate
 * glides, measures drag speed and reports movement by comparing the position with the one kept
 * from the previous frame.
 */
#include "engine/ui/scroll_view.hpp"

#include <cmath>

#include "engine/core/field_reader.hpp"
#include "engine/core/time.hpp"

namespace engine::ui {

RectTransform* ScrollView::Viewport() const {
    if (RectTransform* v = viewport.Get())
        return v;
    // Without a separate viewport, the view's own rectangle is the window.
    return GetGameObject().GetComponent<RectTransform>();
}

// Returns the correction that brings the content back in range, zero when it is already there, and
// moves nothing itself.
Vec2 ScrollView::ClampOffset() const {
    RectTransform* view = Viewport();
    RectTransform* c = content.Get();
    if (!view || !c)
        return Vec2(0.0f);
    const Rect v = view->CanvasRect(), r = c->CanvasRect();
    Vec2 offset(0.0f);
    if (horizontal) {
        // Content narrower than the viewport keeps to its left edge; wider content must cover
        // it: its left edge in [v.right - width, v.left].
        const float lo = r.width <= v.width ? v.x : v.x + v.width - r.width;
        const float hi = v.x;
        // With a viewport at x 0 of width 200 and content 500 wide, the left edge may lie in
        // [-300, 0]; at 20 the correction is -20.
        offset.x = std::clamp(r.x, lo, hi) - r.x;
    }
    if (vertical) {
        // Vertically the top edge is the start.
        const float top = r.y + r.height, vTop = v.y + v.height;
        // At the start the top edges meet; at the end the bottom edges do. For heights 200 and 500
        // with the viewport at y 0, the content's top stays in [200, 500].
        const float lo = vTop;
        const float hi = r.height <= v.height ? vTop : v.y + r.height;
        offset.y = std::clamp(top, lo, hi) - top;
    }
    return offset;
}

void ScrollView::MoveContent(Vec2 delta) {
    RectTransform* c = content.Get();
    if (!c)
        return;
    if (!horizontal)
        delta.x = 0;
    if (!vertical)
        delta.y = 0;
    if (delta == Vec2(0.0f))
        return;
    c->anchoredPosition += delta;
}

void ScrollView::Clamp() {
    const Vec2 offset = ClampOffset();
    // A correction means an edge was reached, so the glide on that axis ends instead of pushing
    // against it.
    if (offset.x != 0)
        _velocity.x = 0;
    if (offset.y != 0)
        _velocity.y = 0;
    MoveContent(offset);
}

Vec2 ScrollView::NormalizedPosition() const {
    RectTransform* view = Viewport();
    RectTransform* c = content.Get();
    if (!view || !c)
        return Vec2(0.0f);
    const Rect v = view->CanvasRect(), r = c->CanvasRect();
    Vec2 n(0.0f);
    // 0 is the start and 1 the end. Content 500 wide in a 200 viewport with its left edge at -150
    // gives 150 / 300 = 0.5. An axis whose content fits stays 0, which also avoids dividing by
    // zero.
    if (r.width > v.width)
        n.x = Clamp01((v.x - r.x) / (r.width - v.width));
    if (r.height > v.height)
        n.y = Clamp01(((r.y + r.height) - (v.y + v.height)) / (r.height - v.height));
    return n;
}

void ScrollView::SetNormalizedPosition(Vec2 value) {
    RectTransform* view = Viewport();
    RectTransform* c = content.Get();
    if (!view || !c)
        return;
    const Rect v = view->CanvasRect(), r = c->CanvasRect();
    Vec2 delta(0.0f);
    // The inverse of NormalizedPosition: 0.5 with the same sizes puts the left edge at -150. An
    // axis that fits has nowhere to go.
    if (r.width > v.width)
        delta.x = (v.x - Clamp01(value.x) * (r.width - v.width)) - r.x;
    if (r.height > v.height) {
        const float top = v.y + v.height + Clamp01(value.y) * (r.height - v.height);
        delta.y = top - (r.y + r.height);
    }
    MoveContent(delta);
    Clamp();
    onValueChanged.Invoke(NormalizedPosition());
}

void ScrollView::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c)
        return;
    // Unscaled time keeps the glide independent of the game's time scale.
    const float dt = GetTime().unscaledDeltaTime;
    if (!_dragging && inertia && dt > 0 && (_velocity.x != 0 || _velocity.y != 0)) {
        MoveContent(_velocity * dt);
        // The rate is the share of speed left after one second, whatever the frame rate: at 0.1,
        // two half-second steps leave about 0.316 each, 0.1 together. Below one unit per second
        // the axis stops, as the decay alone would never reach zero.
        _velocity *= std::pow(decelerationRate, dt);
        if (std::abs(_velocity.x) < 1.0f)
            _velocity.x = 0;
        if (std::abs(_velocity.y) < 1.0f)
            _velocity.y = 0;
    }
    // Runs even without a glide, since the content or viewport may have changed size. It comes
    // before the speed measurement, so only movement that was really made counts.
    Clamp();
    if (_dragging && dt > 0) {
        // Follow the drag's speed so a flick keeps going after release.
        const Vec2 moved = (c->anchoredPosition - _lastContent) / dt;
        // Averaging with the previous value smooths uneven frames: from rest, a steady 1000 units
        // per second reads 500, then 750.
        _velocity = (_velocity + moved) * 0.5f;
    }
    if (c->anchoredPosition != _lastContent)
        onValueChanged.Invoke(NormalizedPosition());
    // Stored last, because both the speed and the change test above need the previous frame's
    // position.
    _lastContent = c->anchoredPosition;
}

void ScrollView::OnBeginDrag(const PointerEventData& event) {
    RectTransform* c = content.Get();
    if (!c)
        return;
    _dragging = true;
    // Grabbing gliding content stops it.
    _velocity = Vec2(0.0f);
    // From where the pointer went down, so the content stays under the finger even though the
    // drag only starts after the threshold.
    _dragStartContent = c->anchoredPosition;
    _dragStartPointer = event.pressPosition;
}

void ScrollView::OnDrag(const PointerEventData& event) {
    RectTransform* c = content.Get();
    if (!c || !_dragging)
        return;
    const float scale = c->ScaleFactor();
    // The target is worked out from the drag's start, not from the last event, so movement past an
    // edge does not add up and the content meets the pointer again on the way back. Pointer pixels
    // are divided by the scale: 60 pixels at scale 2 move 30 units.
    const Vec2 target = _dragStartContent + (event.position - _dragStartPointer) / scale;
    MoveContent(target - c->anchoredPosition);
    Clamp();
}

void ScrollView::OnEndDrag(const PointerEventData&) {
    _dragging = false;
    // With inertia on, the speed gathered during the drag is kept for LateUpdate to glide with.
    if (!inertia)
        _velocity = Vec2(0.0f);
}

void ScrollView::OnScroll(const PointerEventData& event) {
    // The wheel scrolls towards the end when turned away from the user; a view that only
    // scrolls sideways turns the wheel into sideways movement.
    const float amount = -event.scrollDelta * scrollSensitivity;
    StopMovement();
    // With sensitivity 30, one notch of +1 makes amount -30: vertical content moves up by 30,
    // sideways content moves left by 30.
    MoveContent(vertical ? Vec2(0.0f, -amount) : Vec2(amount, 0.0f));
    Clamp();
}

void ScrollView::Deserialize(FieldReader& fields) {
    fields.ReadRef("content", content);
    fields.ReadRef("viewport", viewport);
    fields.Read("horizontal", horizontal);
    fields.Read("vertical", vertical);
    fields.Read("inertia", inertia);
    fields.Read("decelerationRate", decelerationRate);
    fields.Read("scrollSensitivity", scrollSensitivity);
}

}  // namespace engine::ui
