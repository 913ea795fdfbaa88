#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class FieldReader;
}

namespace vinto::core::UI {

/// A marker that stands where its Owner is and points at its Target (an arrow from a
/// character to something out of view). Follows every physics step and whenever either
/// object is set; an unset owner leaves the position alone, an unset target the rotation.
class OffscreenIndicator : public engine::Component {
  public:
    [[nodiscard]] engine::Object* Owner() const { return _owner.Get(); }
    void SetOwner(engine::Object* owner);
    [[nodiscard]] engine::Object* Target() const { return _target.Get(); }
    void SetTarget(engine::Object* target);

    void FixedUpdate() override;
    void Deserialize(engine::FieldReader& fields) override;

  private:
    void Follow();

    engine::Ref<engine::Object> _owner;
    engine::Ref<engine::Object> _target;
};

}  // namespace vinto::core::UI
