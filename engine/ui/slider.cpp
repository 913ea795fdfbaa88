/*
 * Turns pointer presses and drags into a fraction along a track, the fraction into a value, and
 * the value into anchors of the fill and handle. Pointer input, code setters and Awake all end in
 * Set, which limits, stores and shows the value before it tells listeners. Since only anchors are
 * written, the fill and handle follow their parent when it is resized. Deserialize stores the
 * value raw, so Awake has to run before it is sure to be in range.
 */
#include "engine/ui/slider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/field_reader.hpp"
#include "engine/ui/ui_fields.hpp"

namespace engine::ui {

namespace {
bool Reversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}
int Axis(SliderDirection d) {
    return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft ? 0 : 1;
}
}  // namespace

void Slider::Awake() {
    Selectable::Awake();
    // Brings the deserialized value into range without raising the event, since loading is not a
    // change made by the user or the game.
    Set(_value, false);
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    if (maxValue == minValue)
        return 0.0f;
    // The equal-ends case is answered above because it would divide by a zero range here.
    return Clamp01(InverseLerp(minValue, maxValue, _value));
}

void Slider::SetNormalizedValue(float value) {
    SetValue(Lerp(minValue, maxValue, Clamp01(value)));
}

void Slider::SetValue(float value) {
    Set(value, true);
}
void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

void Slider::Set(float value, bool notify) {
    // std::clamp requires its low bound not to exceed the high one, so the ends are sorted first;
    // minValue may be the larger.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN compares false with everything, so std::clamp would let it through; it becomes the low
    // end instead.
    if (!(value == value))
        value = lo;  // NaN
    value = std::clamp(value, lo, hi);
    if (wholeNumbers)
        value = std::round(value);
    // Compared after limiting, so dragging on past the end of the track raises no further events.
    // The value and visuals are updated first, and a listener that reads the slider sees the new
    // state.
    const bool changed = value != _value;
    _value = value;
    UpdateVisuals();
    if (changed && notify)
        onValueChanged.Invoke(value);
}

void Slider::UpdateVisuals() {
    const int axis = Axis(direction);
    float n = NormalizedValue();
    // Anchors grow rightward and upward, so reversed directions mirror the fraction: a value of
    // 0.25 gives n = 0.75, and the fill spans 0.75 to 1.
    if (Reversed(direction))
        n = 1.0f - n;
    if (RectTransform* fill = fillRect.Get()) {
        Vec2 lo(0.0f), hi(1.0f);
        if (Reversed(direction))
            lo[axis] = n;
        else
            hi[axis] = n;
        fill->anchorMin = lo;
        fill->anchorMax = hi;
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vec2 lo(0.0f), hi(1.0f);
        // Both anchors meet on the slider's axis, which pins the handle to one point there, while
        // across it the anchors span the whole parent.
        lo[axis] = hi[axis] = n;
        handle->anchorMin = lo;
        handle->anchorMax = hi;
    }
}

void Slider::SetFromPointer(Vec2 screenPoint) {
    // The track is the rectangle the fill (or the handle) moves in.
    RectTransform* track = nullptr;
    // The fill's parent is tried first, then the handle's, then the slider's own rectangle. The
    // fill itself would not do, because its size changes with the value.
    for (RectTransform* moving : {fillRect.Get(), handleRect.Get()})
        if (moving && moving->GetTransform().Parent())
            if ((track = moving->GetTransform()
                             .Parent()
                             ->GetGameObject()
                             .GetComponent<RectTransform>()))
                break;
    if (!track)
        track = GetGameObject().GetComponent<RectTransform>();
    if (!track)
        return;
    const engine::Rect r = track->ScreenRect();
    const int axis = Axis(direction);
    const float start = axis == 0 ? r.x : r.y;
    const float length = axis == 0 ? r.width : r.height;
    if (length <= 0)
        return;
    // With a track starting at 100 and 200 long, a pointer at 250 gives 0.75; a reversed slider
    // then uses 0.25, which on a range of 0 to 10 sets 2.5.
    float n = Clamp01((screenPoint[axis] - start) / length);
    if (Reversed(direction))
        n = 1.0f - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(const PointerEventData& event) {
    Selectable::OnPointerDown(event);
    if (IsInteractable())
        SetFromPointer(event.position);
}

void Slider::OnBeginDrag(const PointerEventData& event) {
    if (IsInteractable())
        SetFromPointer(event.position);
}

void Slider::OnDrag(const PointerEventData& event) {
    if (IsInteractable())
        SetFromPointer(event.position);
}

void Slider::Deserialize(FieldReader& fields) {
    Selectable::Deserialize(fields);
    fields.Read("minValue", minValue);
    fields.Read("maxValue", maxValue);
    fields.Read("wholeNumbers", wholeNumbers);
    fields.Read("value", _value);
    ReadEnum(fields, "direction", direction,
             {{"LeftToRight", SliderDirection::LeftToRight},
              {"RightToLeft", SliderDirection::RightToLeft},
              {"BottomToTop", SliderDirection::BottomToTop},
              {"TopToBottom", SliderDirection::TopToBottom}});
    fields.ReadRef("fillRect", fillRect);
    fields.ReadRef("handleRect", handleRect);
}

}  // namespace engine::ui
