#pragma once

#include "engine/core/math.hpp"

namespace engine::physics {

class Collider;

/// One query result. Transient: the collider pointer is valid until that collider is destroyed,
/// so use a hit in the frame it was found and do not keep it.
struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0.0f};   ///< world position of the hit
    Vec3 normal{0.0f};  ///< world surface normal at the hit, unit length
    float distance = 0.0f;
};

}  // namespace engine::physics
