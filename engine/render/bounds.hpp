#pragma once

#include "engine/core/math.hpp"

namespace engine::render {

/// An axis-aligned box given by its centre and half-size (extents), in world or local units.
struct Bounds {
    Vec3 center{0.0f};
    Vec3 extents{0.0f};

    [[nodiscard]] Vec3 Min() const { return center - extents; }
    [[nodiscard]] Vec3 Max() const { return center + extents; }
    [[nodiscard]] Vec3 Size() const { return extents * 2.0f; }
    [[nodiscard]] static Bounds FromMinMax(Vec3 min, Vec3 max) {
        return Bounds{(min + max) * 0.5f, (max - min) * 0.5f};
    }
    bool operator==(const Bounds&) const = default;
};

/// The box that encloses `local` after `matrix` (rotation, scale, translation) is applied.
[[nodiscard]] Bounds TransformBounds(const Bounds& local, const Mat4& matrix);

}  // namespace engine::render
