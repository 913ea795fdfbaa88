#pragma once

#include <cstdint>

#include "engine/core/math.hpp"

namespace engine::render {

/// Keeps one point in view: objects on `layerMask` whose centre lies inside the cylinder of
/// `radius` round the line from the eye to `target`, and at least `clearance` above the target,
/// are drawn see-through at `alpha` (0 leaves them out). The clearance keeps what the target
/// stands on solid. Set by whoever knows what the camera follows; cheap enough to test every
/// renderer every frame.
struct OcclusionFade {
    Vec3 target{0.0f};
    float radius = 2.5f;  ///< world units
    float clearance = 1.5f;
    std::uint32_t layerMask = 0;  ///< bit n fades layer n; 0 fades nothing
    float alpha = 0.25f;

    /// Whether a point (an object's centre) on `layer` is faded for a camera at `eye`.
    [[nodiscard]] bool Covers(Vec3 eye, Vec3 point, int layer) const;
};

}  // namespace engine::render
