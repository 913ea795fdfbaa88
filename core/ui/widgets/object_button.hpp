#pragma once

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/math.hpp"

namespace vinto::core::UI {

/// A scene object that acts as a button: pressing the pointer on its collider and releasing it
/// there raises onClick, seen through the main camera, unless the pointer is over a UI element
/// at the release. The collider must be on this object.
class ObjectButton : public engine::Component {
  public:
    engine::Event<> onClick;

    void Update() override;
    void OnDisable() override;

  private:
    [[nodiscard]] bool PointerOnCollider(engine::Vec2 pointer) const;

    bool _pressed = false;
};

}  // namespace vinto::core::UI
