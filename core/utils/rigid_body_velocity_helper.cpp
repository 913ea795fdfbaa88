/*
 * Finds a rigid body once in Awake and copies its velocity at each physics step; while there is no
 * body, PrevVelocity() keeps its last value, zero at first.
 */
#include "core/utils/rigid_body_velocity_helper.hpp"

namespace vinto::core::Utils {

void RigidBodyVelocityHelper::Awake() {
    engine::physics::Rigidbody* body = GetGameObject().GetComponent<engine::physics::Rigidbody>();
    if (!body)
        body = GetGameObject().GetComponentInChildren<engine::physics::Rigidbody>();
    _body = body;
}

void RigidBodyVelocityHelper::FixedUpdate() {
    if (engine::physics::Rigidbody* body = _body.Get())
        _prevVelocity = body->Velocity();
}

}  // namespace vinto::core::Utils
