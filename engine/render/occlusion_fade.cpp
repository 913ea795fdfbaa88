/*
 * Picks what is drawn see-through, either by a point's distance from the eye-to-target segment or
 * by walking up a transform's parents.
 */
#include "engine/render/occlusion_fade.hpp"

#include <algorithm>

#include "engine/core/transform.hpp"

namespace engine::render {

bool OcclusionFade::Covers(Vec3 eye, Vec3 point, int layer) const {
    // The range is checked first because shifting a 32-bit one by 32 or more is undefined.
    if (layer < 0 || layer > 31 || (layerMask & (std::uint32_t{1} << layer)) == 0)
        return false;
    if (point.y < target.y + clearance)
        return false;
    const Vec3 line = target - eye;
    const float lengthSquared = glm::dot(line, line);
    // Clamping keeps the nearest point between eye and target; an eye on the target gives 0, not a
    // division by zero.
    const float t = lengthSquared > 0.0f
                        ? std::clamp(glm::dot(point - eye, line) / lengthSquared, 0.0f, 1.0f)
                        : 0.0f;
    const Vec3 offset = point - (eye + line * t);
    return glm::dot(offset, offset) <= radius * radius;
}

bool OcclusionFade::InFadedHierarchy(const Transform& transform) const {
    if (hierarchies.empty())
        return false;
    for (const Transform* t = &transform; t; t = t->Parent())
        if (std::find(hierarchies.begin(), hierarchies.end(), t) != hierarchies.end())
            return true;
    return false;
}

}  // namespace engine::render
