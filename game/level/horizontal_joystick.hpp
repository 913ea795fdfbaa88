#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace engine::ui {
class Canvas;
class RectTransform;
}  // namespace engine::ui

namespace vinto::game::Level {

/// A floating horizontal joystick inside a screen canvas: where the pointer (touch or mouse
/// button) goes down, the base `center` and the `knob` are placed; while it is held the knob
/// follows it horizontally within a reach of `center` width × `range` (in pixels at the canvas
/// scale), the base following the pointer by whatever it overshoots. `direction` (x in -1 ... 1,
/// y always 0) is the knob's offset over the reach, and (0, 0) from the frame the pointer is
/// released. Must be inside a canvas: without one it logs an error at its first frame and does
/// nothing. Fields in files: "center", "knob" (paths), "range".
class HorizontalJoystick : public engine::Component {
  public:
    engine::Ref<engine::ui::RectTransform> center;
    engine::Ref<engine::ui::RectTransform> knob;
    float range = 0.5f;
    engine::Vec2 direction{0.0f};
    engine::Ref<engine::ui::Canvas> canvas;

    void Start() override;
    void Update() override;
    void Deserialize(engine::FieldReader& fields) override;
};

/// The screen pixel at an element's pivot.
[[nodiscard]] engine::Vec2 ScreenPivot(const engine::ui::RectTransform& element);
/// Moves an element so that its pivot lands on a screen pixel.
void SetScreenPivot(engine::ui::RectTransform& element, engine::Vec2 pixel);

}  // namespace vinto::game::Level
