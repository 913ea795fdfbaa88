/*
 * Per-frame components that turn motion into particles, rotation and scale. Two of them read the
 * x/y velocity of a referenced Rigidbody and leave the transform as it is when that reference is
 * empty. Start() has to run before the first Update() of those that measure against a stored
 * position or scale.
 */
#include "game/level/motion_props.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/field_reader.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/particle_system.hpp"

namespace vinto::game::Level {
namespace {

constexpr float kAtRest = 1.0e-5f;

/// The body's velocity in the x/y plane of the flat props.
engine::Vec2 PlanarVelocity(const engine::physics::Rigidbody& body) {
    const engine::Vec3 v = body.Velocity();
    return {v.x, v.y};
}

}  // namespace

void EnableOnMoveUp::Start() {
    _particles = GetGameObject().GetComponent<engine::render::ParticleSystem>();
    _previousPosition = GetTransform().Position();
}

void EnableOnMoveUp::Update() {
    const engine::Vec3 position = GetTransform().Position();
    // The rise is per frame, not per second: climbing 0.5 a second is 0.0083 a frame at 60 fps and
    // emits nothing, but 0.0167 at 30 fps and emits.
    _emitting = position.y - _previousPosition.y > MIN_RISE;
    if (_emitting)
        if (auto* particles = _particles.Get())
            particles->Play();
    _previousPosition = position;
}

void ForceRotationIdentity::Update() {
    GetTransform().SetRotation(engine::Quat{1.0f, 0.0f, 0.0f, 0.0f});
}

void LookAlongVelocity::Deserialize(engine::FieldReader& fields) {
    fields.Read("minVelocity", minVelocity);
    fields.ReadRef("rigidbody", rigidbody);
}

void LookAlongVelocity::Update() {
    const engine::physics::Rigidbody* body = rigidbody.Get();
    if (!body)
        return;
    const engine::Vec2 v = PlanarVelocity(*body);
    if (glm::length(v) < minVelocity)
        return;
    // Counter-clockwise from (0, 1): atan2 of the 2D cross and dot products.
    const float angle = glm::degrees(std::atan2(-v.x, v.y));
    // Velocity (1, 0) gives -90 degrees and (-1, 0) gives 90.
    const engine::Vec3 euler = GetTransform().EulerAngles();
    GetTransform().SetEulerAngles({euler.x, euler.y, angle});
}

void ScaleByVelocity::Deserialize(engine::FieldReader& fields) {
    fields.Read("bias", bias);
    fields.Read("strength", strength);
    fields.Read("axis", axis);
    fields.ReadRef("rigidbody", rigidbody);
}

void ScaleByVelocity::Start() {
    const engine::Vec3 scale = GetTransform().LocalScale();
    // Taken once, because Update() overwrites the local scale and reading it back would compound
    // the stretch.
    _startScale = {scale.x, scale.y};
}

void ScaleByVelocity::Update() {
    const engine::physics::Rigidbody* body = rigidbody.Get();
    if (!body)
        return;
    const float speed = glm::length(PlanarVelocity(*body));
    if (speed < kAtRest)
        return;
    // With the defaults and a start scale of (1, 1), speed 1 gives b = 2 and a = 1.414 / 2 =
    // 0.707.
    const float b = speed * strength + bias;
    const float a = glm::length(_startScale) / b;
    if (axis == Axis::Y)
        GetTransform().SetLocalScale({a, b, 1.0f});
    else if (axis == Axis::X)
        GetTransform().SetLocalScale({b, a, 1.0f});
}

}  // namespace vinto::game::Level
