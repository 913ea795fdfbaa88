/*
 * Pure arithmetic for blending two camera views and for damping, with no state kept between calls.
 */
#include "engine/camera/camera_state.hpp"

#include <cmath>

namespace engine::camera {

CameraState Interpolate(const CameraState& from, const CameraState& to, float t) {
    const float k = Clamp01(t);
    return CameraState{
        from.position + (to.position - from.position) * k,
        glm::normalize(glm::slerp(from.rotation, to.rotation, k)),
        Lerp(from.fieldOfView, to.fieldOfView, k),
    };
}

float EaseInOut(float t) {
    const float k = Clamp01(t);
    return k * k * (3.0f - 2.0f * k);
}

float DampFactor(float dampTime, float deltaTime) {
    if (dampTime <= 0.0f)
        return 1.0f;
    // The damping time is tested first, so an undamped value still jumps to its goal when no time
    // has passed.
    if (deltaTime <= 0.0f)
        return 0.0f;
    // ln(100): the residual after dampTime seconds is 1% of the original step.
    constexpr float kLn100 = 4.60517019f;
    // With dampTime 1 and deltaTime 0.5 this gives 1 - exp(-2.303) = 0.9, and a second such step
    // leaves 0.1 * 0.1 = 1%.
    return 1.0f - std::exp(-kLn100 * deltaTime / dampTime);
}

}  // namespace engine::camera
