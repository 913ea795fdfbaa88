#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/cursor.hpp"
#include "engine/core/math.hpp"

namespace engine {
class FieldReader;
}

namespace vinto::core::UI {

/// Gives the mouse cursor the game's pictures: CursorSprite normally, CursorClickedSprite while
/// the primary button is held (checked every physics step). Sprites are PNG resource paths;
/// hot spots are pixels from a picture's top-left corner. The system's default cursor comes
/// back when the component is disabled.
class MouseCursor : public engine::Component {
  public:
    std::string CursorSprite;
    engine::Vec2 CursorCenter{0.0f};
    std::string CursorClickedSprite;
    engine::Vec2 CursorClickerCenter{0.0f};
    engine::CursorMode CursorMode = engine::CursorMode::Auto;

    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void Deserialize(engine::FieldReader& fields) override;
};

}  // namespace vinto::core::UI
