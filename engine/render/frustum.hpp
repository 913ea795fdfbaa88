#pragma once

#include <array>

#include "engine/core/math.hpp"
#include "engine/render/bounds.hpp"

namespace engine::render {

/// The six planes of a view volume, each (normal, distance) with the normal pointing inside.
/// Built from an OpenGL-style view-projection matrix (clip depth -1...1).
class Frustum {
  public:
    Frustum() = default;
    [[nodiscard]] static Frustum FromViewProjection(const Mat4& viewProjection);

    /// True when the box is at least partly inside (conservative: a box near a corner of the
    /// volume may count as inside although it is not).
    [[nodiscard]] bool Intersects(const Bounds& box) const;
    [[nodiscard]] bool Contains(Vec3 point) const;
    [[nodiscard]] const std::array<Vec4, 6>& Planes() const { return _planes; }

  private:
    std::array<Vec4, 6> _planes{};
};

}  // namespace engine::render
