/*
 * Turns pointer presses and drags into a horizontal direction while moving the two joystick
 * elements with the pointer. Start looks up the canvas whose scale Update needs, and Update then
 * handles a press, a hold or a release, in that order of priority. The held branch reads the
 * base's place back from the screen, so the position left by one frame is the starting point of
 * the next.
 */
#include "game/level/horizontal_joystick.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/field_reader.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"

namespace vinto::game::Level {

engine::Vec2 ScreenPivot(const engine::ui::RectTransform& element) {
    const engine::Rect rect = element.ScreenRect();
    return {rect.x + rect.width * element.pivot.x, rect.y + rect.height * element.pivot.y};
}

void SetScreenPivot(engine::ui::RectTransform& element, engine::Vec2 pixel) {
    const float scale = element.ScaleFactor();
    if (scale <= 0.0f)
        return;
    // The pixel distance is divided by the scale to get canvas units: at scale 2, a move of 10
    // pixels adds 5.
    element.anchoredPosition += (pixel - ScreenPivot(element)) / scale;
}

void HorizontalJoystick::Deserialize(engine::FieldReader& fields) {
    fields.ReadRef("center", center);
    fields.ReadRef("knob", knob);
    fields.Read("range", range);
}

void HorizontalJoystick::Start() {
    canvas = GetGameObject().GetComponentInParent<engine::ui::Canvas>();
    if (!canvas)
        engine::log::Error("The Joystick is not placed inside a canvas");
}

void HorizontalJoystick::Update() {
    engine::ui::Canvas* owner = canvas.Get();
    engine::ui::RectTransform* base = center.Get();
    engine::ui::RectTransform* handle = knob.Get();
    if (!owner || !base || !handle)
        return;
    const engine::Input& input = GetEngine().GetInput();
    const engine::Vec2 p = input.pointerPosition;
    if (input.pointerPressed) {
        SetScreenPivot(*handle, p);
        SetScreenPivot(*base, p);
        return;
    }
    if (input.pointerHeld) {
        // Only horizontal offsets count: the base is brought to the knob's height.
        engine::Vec2 knobAt = p;
        engine::Vec2 baseAt{ScreenPivot(*base).x, knobAt.y};
        const float reach = base->CanvasRect().width * range * owner->ScaleFactor();
        engine::Vec2 offset = knobAt - baseAt;
        const float length = glm::length(offset);
        if (length > reach)
            offset *= reach > 0.0f ? reach / length : 0.0f;
        knobAt = baseAt + offset;
        // With the base at x 500, a reach of 200 and the pointer at 800, the knob stops at 700 and
        // the base moves by the missing 100 to 600.
        if (knobAt != p)
            baseAt.x += (p - knobAt).x;  // the base follows the finger by the overshoot
        SetScreenPivot(*handle, knobAt);
        SetScreenPivot(*base, baseAt);
        direction = {reach > 0.0f ? (knobAt - baseAt).x / reach : 0.0f, 0.0f};
        return;
    }
    if (input.pointerReleased)
        direction = engine::Vec2(0.0f);
}

}  // namespace vinto::game::Level
