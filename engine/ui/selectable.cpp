/*
 * Keeps hover and press flags from pointer callbacks, derives one tint from them and from whether
 * the element may respond, and fades the target graphic toward that tint in every LateUpdate.
 * Because the tint is worked out afresh each frame, a change of interactable, of a canvas group or
 * of the colors shows without any notification. Awake and OnDisable set the tint at once, without
 * the fade.
 */
#include "engine/ui/selectable.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/field_reader.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/theme.hpp"

namespace engine::ui {

namespace {
Color MoveTowards(Color from, Color to, float step) {
    return Color{engine::MoveTowards(from.r, to.r, step), engine::MoveTowards(from.g, to.g, step),
                 engine::MoveTowards(from.b, to.b, step), engine::MoveTowards(from.a, to.a, step)};
}
}  // namespace

bool Selectable::IsInteractable() const {
    return interactable && ResolveGroups(GetGameObject()).interactable;
}

void Selectable::Awake() {
    if (!targetGraphic)
        targetGraphic = GetGameObject().GetComponent<Graphic>();
    if (Graphic* g = targetGraphic.Get())
        g->SetTint(StateTint());
}

void Selectable::OnDisable() {
    // Both flags are dropped before the tint is computed, so the element does not come back
    // hovered or pressed.
    _hovered = _pressed = false;
    if (Graphic* g = targetGraphic.Get())
        g->SetTint(StateTint());
}

Color Selectable::StateTint() const {
    // Order is priority: disabled hides a press, and a press hides hover. Leaving while held
    // clears only the hover flag, so the pressed tint stays until release.
    if (!IsInteractable())
        return colors.disabled;
    if (_pressed)
        return colors.pressed;
    if (_hovered)
        return colors.highlighted;
    return colors.normal;
}

void Selectable::LateUpdate() {
    Graphic* g = targetGraphic.Get();
    if (!g)
        return;
    const float dt = GetTime().unscaledDeltaTime;
    // The most a channel may move this frame. With a fade of 0.08 s and a frame of 0.016 s it is
    // 0.2, so the default step from 1.0 to 0.82 finishes in one frame.
    const float step = colors.fadeDuration > 0 ? dt / colors.fadeDuration : 1.0f;
    g->SetTint(MoveTowards(g->Tint(), StateTint(), step));
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    _hovered = true;
}
void Selectable::OnPointerExit(const PointerEventData&) {
    _hovered = false;
}
void Selectable::OnPointerDown(const PointerEventData&) {
    // Only the press is gated. Release clears the flag regardless, so an element disabled in
    // mid-press does not stay pressed.
    if (IsInteractable())
        _pressed = true;
}
void Selectable::OnPointerUp(const PointerEventData&) {
    _pressed = false;
}

void Selectable::Deserialize(FieldReader& fields) {
    fields.Read("interactable", interactable);
    fields.ReadRef("targetGraphic", targetGraphic);
    ReadColor(fields, "normalColor", colors.normal);
    ReadColor(fields, "highlightedColor", colors.highlighted);
    ReadColor(fields, "pressedColor", colors.pressed);
    ReadColor(fields, "disabledColor", colors.disabled);
    fields.Read("fadeDuration", colors.fadeDuration);
}

}  // namespace engine::ui
