/*
 * Converts between Euler angles, directions and quaternions, and offers scalar helpers. Angles are
 * degrees at the interface and radians towards GLM. EulerFromQuat reads matrix entries that follow
 * from QuatFromEuler's y * x * z product, so the order must change in both or neither.
 */
#include "engine/core/math.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

Quat QuatFromEuler(Vec3 degrees) {
    const Vec3 r = glm::radians(degrees);
    const Quat qx = glm::angleAxis(r.x, kRight);
    const Quat qy = glm::angleAxis(r.y, kUp);
    const Quat qz = glm::angleAxis(r.z, kForward);
    return qy * qx * qz;
}

Vec3 EulerFromQuat(Quat q) {
    // Inverse of qy * qx * qz: x from the rotated forward's height, then y and z.
    const Mat4 m = glm::mat4_cast(glm::normalize(q));
    // GLM indexes columns first: m[2] is the rotated forward, whose y is -sin(x). Rounding can
    // push it past 1, where asin gives NaN.
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near x = 90 or -90 the y and z turns share an axis and only their combination is
        // defined, so z is set to 0 and y takes it all.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    Vec3 deg = glm::degrees(Vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        deg[i] = std::fmod(deg[i], 360.0f);
        if (deg[i] < 0.0f)
            deg[i] += 360.0f;
    }
    return deg;
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    if (glm::dot(forward, forward) < 1e-12f)
        return Quat(1, 0, 0, 0);
    const Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    // An up parallel to forward gives a zero vector that cannot be normalised, so an axis that is
    // not parallel to forward stands in.
    if (glm::dot(r, r) < 1e-12f)
        r = glm::cross(std::abs(f.y) < 0.9f ? kUp : kForward, f);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 basis(r, u, f);
    return glm::normalize(glm::quat_cast(basis));
}

Quat AngleAxis(float degrees, Vec3 axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
float InverseLerp(float a, float b, float value) {
    return a == b ? 0.0f : Clamp01((value - a) / (b - a));
}
float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta)
        return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
float DeltaAngle(float current, float target) {
    // fmod keeps the sign: from 350 to 10 it gives -340, then adding 360 gives 20, the short way
    // round.
    float delta = std::fmod(target - current, 360.0f);
    if (delta < 0.0f)
        delta += 360.0f;
    if (delta > 180.0f)
        delta -= 360.0f;
    return delta;
}

}  // namespace engine
