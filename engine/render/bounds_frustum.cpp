/*
 * Provides the arithmetic for visibility tests: boxes moved by a matrix, and view planes that
 * boxes and points are tested against. The planes face inward, so a negative distance means
 * outside.
 */
#include <cmath>

#include "engine/render/bounds.hpp"
#include "engine/render/frustum.hpp"

namespace engine::render {

Bounds TransformBounds(const Bounds& local, const Mat4& matrix) {
    const Vec3 center = Vec3(matrix * Vec4(local.center, 1.0f));
    // Each world extent is the sum of the absolute projections of the local extents.
    Vec3 extents{0.0f};
    // Extents (2, 1, 1) turned 90 degrees about z become (1, 2, 1).
    for (int axis = 0; axis < 3; ++axis)
        extents += glm::abs(Vec3(matrix[axis])) * local.extents[axis];
    return Bounds{center, extents};
}

Frustum Frustum::FromViewProjection(const Mat4& m) {
    // Rows of the matrix (glm stores columns).
    const Vec4 row0{m[0][0], m[1][0], m[2][0], m[3][0]};
    const Vec4 row1{m[0][1], m[1][1], m[2][1], m[3][1]};
    const Vec4 row2{m[0][2], m[1][2], m[2][2], m[3][2]};
    const Vec4 row3{m[0][3], m[1][3], m[2][3], m[3][3]};
    Frustum f;
    // A visible point has -w <= x <= w; x + w >= 0 gives row3 + row0, and the other planes follow
    // likewise.
    f._planes = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (Vec4& plane : f._planes) {
        const float length = glm::length(Vec3(plane));
        if (length > 0.0f)
            plane /= length;
    }
    return f;
}

// Rejects a box only when it lies wholly behind one plane, so a box outside near a frustum corner
// can still pass.
bool Frustum::Intersects(const Bounds& box) const {
    for (const Vec4& plane : _planes) {
        const Vec3 normal{plane};
        const float reach = glm::dot(glm::abs(normal), box.extents);
        if (glm::dot(normal, box.center) + plane.w + reach < 0.0f)
            return false;
    }
    return true;
}

bool Frustum::Contains(Vec3 point) const {
    for (const Vec4& plane : _planes)
        if (glm::dot(Vec3(plane), point) + plane.w < 0.0f)
            return false;
    return true;
}

}  // namespace engine::render
