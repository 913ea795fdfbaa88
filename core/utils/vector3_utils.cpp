/*
 * Measures a signed angle about an axis from the cross and dot products.
 */
#include "core/utils/vector3_utils.hpp"

#include <cmath>

namespace vinto::core::Utils {

float Vector3Utils::AngleSigned(engine::Vec3 v1, engine::Vec3 v2, engine::Vec3 n) {
    if (v1 == engine::Vec3(0.0f) || v2 == engine::Vec3(0.0f))
        return 0.0f;
    const engine::Vec3 cross(v1.y * v2.z - v1.z * v2.y, v1.z * v2.x - v1.x * v2.z,
                             v1.x * v2.y - v1.y * v2.x);
    // The lengths of v1 and v2 cancel out, but n must have unit length or the angle is skewed.
    return std::atan2(glm::dot(n, cross), glm::dot(v1, v2)) * 57.29578f;
}

}  // namespace vinto::core::Utils
