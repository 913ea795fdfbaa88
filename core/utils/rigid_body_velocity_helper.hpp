#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/physics/rigidbody.hpp"

namespace vinto::core::Utils {

/// Remembers a rigid body's velocity as of the last physics step (m/s), for code that runs
/// after the step has already changed it (a collision, a punch). The body is the one on this
/// object, else the first among its children, found when the component wakes.
class RigidBodyVelocityHelper : public engine::Component {
  public:
    [[nodiscard]] engine::Vec3 PrevVelocity() const { return _prevVelocity; }

    void Awake() override;
    void FixedUpdate() override;

  private:
    engine::Ref<engine::physics::Rigidbody> _body;
    engine::Vec3 _prevVelocity{0.0f};
};

}  // namespace vinto::core::Utils
