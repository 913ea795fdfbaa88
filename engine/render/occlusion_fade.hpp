#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {
class Transform;
}

namespace engine::render {

/// Keeps one point in view: objects on `layerMask` whose centre lies inside the cylinder of
/// `radius` round the line from the eye to `target`, and at least `clearance` above the target,
/// are drawn see-through at `alpha` (0 leaves them out). The clearance keeps what the target
/// stands on solid. Set by whoever knows what the camera follows; cheap enough to test every
/// renderer every frame.
///
/// `hierarchies` names whole objects (a character with its wheels, shadow and name) that are
/// drawn see-through at `hierarchyAlpha` wherever they stand: the caller decides which ones
/// hide the target, so that a figure fades as one piece rather than part by part. When
/// `findHierarchies` is set, the renderer asks it for them each time it builds a queue instead:
/// the search walks every renderer, and frames nobody draws (headless runs) never need it.
struct OcclusionFade {
    Vec3 target{0.0f};
    float radius = 2.5f;  ///< world units
    float clearance = 1.5f;
    std::uint32_t layerMask = 0;  ///< bit n fades layer n; 0 fades nothing
    float alpha = 0.25f;
    std::vector<const Transform*> hierarchies;
    std::function<std::vector<const Transform*>()> findHierarchies;
    float hierarchyAlpha = 0.3f;

    /// Whether a point (an object's centre) on `layer` is faded for a camera at `eye`.
    [[nodiscard]] bool Covers(Vec3 eye, Vec3 point, int layer) const;
    /// Whether `transform` is one of `hierarchies` or lies below one.
    [[nodiscard]] bool InFadedHierarchy(const Transform& transform) const;
};

}  // namespace engine::render
