#pragma once

#include "engine/core/math.hpp"

namespace engine::camera {

/// What a camera shows: where it is, where it looks, and its lens. Plain value.
struct CameraState {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;  ///< vertical, degrees
};

/// Position and lens interpolated linearly, rotation along the shorter arc; `t` clamped to 0...1.
CameraState Interpolate(const CameraState& from, const CameraState& to, float t);

/// The blend curve: slow start, slow end (smoothstep). EaseInOut(0.5) is 0.5.
float EaseInOut(float t);

/// Fraction of the remaining distance to cover this frame so that 99% of a step is covered after
/// `dampTime` seconds, whatever the frame rate. 1 (no damping) when `dampTime` is 0 or less.
float DampFactor(float dampTime, float deltaTime);

}  // namespace engine::camera
