/*
 * Turns collider descriptions into Bullet shapes and into the measures used for sweeps and floor
 * seams. Scale first brings a description to world units, and the other functions work from its
 * result, so they must agree on what a, b and c mean for each kind. A box holds half extents while
 * a prism's b is its full height, which is why b is halved in some places and not in others.
 */
#include "engine/physics/internal/shapes.hpp"

#include "engine/physics/internal/sphere_hex_algorithm.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::physics::internal {
namespace {

constexpr float kUpright = 0.999f;  // cosine of the largest tilt a floor top may have

// The cap leaves a thin box a core: with a smallest half extent of 0.02 the margin is at most
// 0.01.
float MarginFor(float smallestHalf) {  // a box keeps its faces: Bullet shrinks it by this
    return std::min(kMargin, smallestHalf * 0.5f);
}

}  // namespace

// Spheres and prisms must stay round, so uneven scales are settled by the largest axis concerned.
// Box sizes are full lengths: size 2 at scale 3 gives a half extent of 3.
ScaledShape Scale(const ColliderShape& shape, Vec3 scale) {
    switch (shape.kind) {
        case ColliderShape::Kind::Sphere:
            return {shape.kind, shape.radius * std::max({scale.x, scale.y, scale.z})};
        case ColliderShape::Kind::Box:
            return {shape.kind, shape.size.x * scale.x * 0.5f, shape.size.y * scale.y * 0.5f,
                    shape.size.z * scale.z * 0.5f};
        case ColliderShape::Kind::HexPrism:
            return {shape.kind, shape.radius * std::max(scale.x, scale.z), shape.height * scale.y};
    }
    return {};
}

std::shared_ptr<btCollisionShape> MakeShape(const ScaledShape& shape) {
    switch (shape.kind) {
        case ColliderShape::Kind::Sphere:
            return std::make_shared<btSphereShape>(shape.a);
        case ColliderShape::Kind::Box: {
            auto box = std::make_shared<btBoxShape>(btVector3(shape.a, shape.b, shape.c));
            box->setMargin(MarginFor(std::min({shape.a, shape.b, shape.c})));
            return box;
        }
        case ColliderShape::Kind::HexPrism:
            return std::make_shared<HexPrismShape>(shape.a, shape.b);
    }
    return nullptr;
}

void CompoundWithParts::Add(const btTransform& offset, std::shared_ptr<btCollisionShape> child) {
    // The raw pointer must be taken before the move below empties `child`. Bullet does not own the
    // shapes of a compound.
    addChildShape(offset, child.get());
    _children.push_back(std::move(child));
}

float CoreRadius(const std::vector<ColliderState*>& parts) {
    // Without parts this huge value is what the caller gets.
    float core = std::numeric_limits<float>::max();
    for (const ColliderState* part : parts) {
        const ScaledShape s = Scale(part->builtShape, part->builtScale);
        switch (s.kind) {
            case ColliderShape::Kind::Sphere:
                core = std::min(core, s.a);
                break;
            case ColliderShape::Kind::Box:
                core = std::min({core, s.a, s.b, s.c});
                break;
            case ColliderShape::Kind::HexPrism:
                // A hexagon's flat sides are nearer than its corners, by cos 30. Radius 1 and
                // height 0.4 give the smaller of 0.866 and 0.2, so 0.2.
                core = std::min({core, s.a * kCos30, s.b * 0.5f});
                break;
        }
    }
    return core;
}

FloorTop FloorTopOf(const ColliderShape& shape, Vec3 scale, bool trigger, const btTransform& pose) {
    FloorTop floor;
    if (!shape.flatFloor || trigger || shape.kind == ColliderShape::Kind::Sphere)
        return floor;
    const btMatrix3x3& basis = pose.getBasis();
    const btVector3 up = basis.getColumn(1);
    // The y of the up axis is the cosine of the tilt, so more than about 2.6 degrees, or upside
    // down, is no floor.
    if (up.y() < kUpright)
        return floor;
    const ScaledShape s = Scale(shape, scale);
    const btVector3 x = basis.getColumn(0);
    const btVector3 z = basis.getColumn(2);
    // The axes are flattened onto the ground and brought back to unit length for
    // FloorTop::Contains; the upright test above keeps these lengths well away from zero.
    const float xLength = std::hypot(float(x.x()), float(x.z()));
    const float zLength = std::hypot(float(z.x()), float(z.z()));
    floor.valid = true;
    floor.kind = shape.kind;
    floor.centerX = float(pose.getOrigin().x());
    floor.centerZ = float(pose.getOrigin().z());
    floor.axisXx = float(x.x()) / xLength;
    floor.axisXz = float(x.z()) / xLength;
    floor.axisZx = float(z.x()) / zLength;
    floor.axisZz = float(z.z()) / zLength;
    if (shape.kind == ColliderShape::Kind::Box) {
        floor.top = float(pose.getOrigin().y()) + s.b;
        floor.halfX = s.a;
        floor.halfZ = s.c;
    } else {
        floor.top = float(pose.getOrigin().y()) + s.b * 0.5f;
        floor.apothem = s.a * kCos30;
    }
    return floor;
}

}  // namespace engine::physics::internal
