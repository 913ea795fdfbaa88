#pragma once

#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// Axes of the game world: x right, y up, z forward (left-handed like the designer's tools).
using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};

/// Rotation from Euler angles in degrees, applied z, then x, then y (the designer's convention).
Quat QuatFromEuler(Vec3 degrees);
/// Euler angles in degrees (each in 0...360) of a rotation, inverse of QuatFromEuler.
Vec3 EulerFromQuat(Quat rotation);
/// Rotation that turns +z to `forward` with `up` as close to +y as possible (a look rotation).
Quat LookRotation(Vec3 forward, Vec3 up = kUp);
/// Rotation of `degrees` about `axis` (normalised here).
Quat AngleAxis(float degrees, Vec3 axis);

/// Interpolation and clamping helpers with the usual game-tool semantics.
float Clamp01(float value);
float Lerp(float a, float b, float t);
float InverseLerp(float a, float b, float value);
float MoveTowards(float current, float target, float maxDelta);
/// Shortest signed difference between two angles in degrees, in -180...180.
float DeltaAngle(float current, float target);

struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    bool operator==(const Color&) const = default;
};

}  // namespace engine
