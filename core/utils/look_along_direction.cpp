/*
 * Turns objects to face the way they move. The base class derives the velocity from the positions
 * at successive physics steps, then calls the variant's UpdateVelocity(), which reads _velocity
 * and rotates the transform. OnEnable resets the previous position first, so a move made while
 * disabled does not count as speed.
 */
#include "core/utils/look_along_direction.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/field_reader.hpp"
#include "engine/core/time.hpp"

namespace vinto::core::Utils {
namespace {

constexpr float kDegrees = 57.29578f;
constexpr float kSameAngle = 1.0e-5f;  // degrees

/// Signed angle in degrees from (0, 1) to v: positive counter-clockwise, 180 straight down.
float SignedAngleFromUp(engine::Vec2 v) {
    // Rounding can push the quotient just past 1, where acos gives NaN, hence the clamp. The
    // vector must not have zero length; the caller checks that.
    const float cosine = std::clamp(v.y / glm::length(v), -1.0f, 1.0f);
    const float unsigned_ = std::acos(cosine) * kDegrees;
    return -v.x >= 0.0f ? unsigned_ : -unsigned_;
}

}  // namespace

void BaseLookAlongDirection::OnEnable() {
    _prevPosition = GetTransform().Position();
    Measure();
}

void BaseLookAlongDirection::FixedUpdate() {
    Measure();
}

void BaseLookAlongDirection::Deserialize(engine::FieldReader& fields) {
    fields.Read("MinVelocity", MinVelocity);
}

void BaseLookAlongDirection::Measure() {
    const engine::Vec3 position = GetTransform().Position();
    const float step = GetTime().fixedDeltaTime;
    _velocity = step > 0.0f ? (position - _prevPosition) / step : engine::Vec3(0.0f);
    _prevPosition = position;
    UpdateVelocity();
}

void LookAlongDirection2::UpdateVelocity() {
    const engine::Vec2 planar(_velocity.x, _velocity.y);
    // Below MinVelocity the old target stays, yet the easing underneath still runs towards it.
    if (glm::length(_velocity) >= MinVelocity)  // no planar motion at all reads as 0
        _targetAngle = glm::length(planar) > 0.0f ? SignedAngleFromUp(planar) : 0.0f;
    engine::Vec3 angles = GetTransform().EulerAngles();
    const float delta = engine::DeltaAngle(angles.z, _targetAngle);
    if (std::abs(delta) <= kSameAngle)
        return;
    // Takes half of what is left: from 0 to a target of 90 the angle goes 45, 67.5, 78.75, until
    // the rest is within kSameAngle.
    angles.z += delta * 0.5f;
    GetTransform().SetEulerAngles(angles);
}

void LookAlongDirection3::UpdateVelocity() {
    if (glm::length(_velocity) >= MinVelocity)
        GetTransform().SetForward(_velocity);
}

}  // namespace vinto::core::Utils
