/*
 * Computes sphere contacts and ray entries on a hexagonal prism in closed form and passes the
 * contacts to Bullet. Both queries move their input into the prism's own frame, solve there with
 * the exact sizes the constructor stored, and turn the result back by the pose. The hull points
 * added beside those sizes are shrunk, for Bullet's general convex code. An algorithm object
 * borrows or creates one contact manifold, and processCollision feeds it from SphereContact.
 */
#include "engine/physics/internal/sphere_hex_algorithm.hpp"

#include <algorithm>
#include <cmath>
#include <new>

namespace engine::physics::internal {
namespace {

/// Closest point to (x, z) on the segment from (sx, sz) to (ex, ez).
void ClosestOnSegment(float x, float z, float sx, float sz, float ex, float ez, float& outX,
                      float& outZ) {
    const float dx = ex - sx;
    const float dz = ez - sz;
    // A point past either end gets that end through the clamp. The ends must differ, or this
    // divides by zero.
    const float t = std::clamp(((x - sx) * dx + (z - sz) * dz) / (dx * dx + dz * dz), 0.0f, 1.0f);
    outX = sx + t * dx;
    outZ = sz + t * dz;
}

}  // namespace

HexPrismShape::HexPrismShape(float radius, float height)
    : _apothem(radius * kCos30), _cornerRadius(radius), _halfHeight(height * 0.5f) {
    // Bullet rounds a hull by its margin; shrinking the corners by it keeps the rounded hull's
    // faces where the prism's are, so a ray meets the top at its true height.
    const float margin = std::min({kMargin, _apothem * 0.5f, _halfHeight * 0.5f});
    // Corners move in by margin / kCos30 so that the sides move in by exactly the margin. For
    // radius 1 and height 0.1 the margin is min(0.04, 0.433, 0.025) = 0.025, leaving a half height
    // of 0.025.
    const float innerRadius = (_apothem - margin) / kCos30;
    const float innerHalf = _halfHeight - margin;
    for (int corner = 0; corner < 6; ++corner) {
        // Corners at 30°, 90°, ... from +x in the x/z plane: one points along +z.
        const float angle = static_cast<float>(M_PI) / 6.0f * static_cast<float>(1 + 2 * corner);
        const float x = innerRadius * std::cos(angle);
        const float z = innerRadius * std::sin(angle);
        addPoint(btVector3(x, innerHalf, z), false);
        addPoint(btVector3(x, -innerHalf, z), false);
    }
    recalcLocalAabb();
    setMargin(margin);
}

bool HexPrismShape::SphereContact(const btTransform& pose, const btVector3& center, btScalar radius,
                                  btScalar threshold, btVector3& pointOnPrism, btVector3& normal,
                                  btScalar& distance) const {
    const btVector3 local = pose.invXform(center);
    const float x = static_cast<float>(local.x());
    const float y = static_cast<float>(local.y());
    const float z = static_cast<float>(local.z());
    const float sx = x < 0 ? -1.0f : 1.0f;
    const float sz = z < 0 ? -1.0f : 1.0f;
    // The hexagon is symmetric in x and z: work in the quadrant x, z >= 0, where its boundary is
    // the side x = apothem (0 <= z <= R/2) and the slanted side from (apothem, R/2) to (0, R).
    const float ax = std::abs(x);
    const float az = std::abs(z);
    // Both ends of the slanted side give the apothem: with R = 1, (0.866, 0.5) gives 0.433 + 0.433
    // and (0, 1) gives 0.866.
    const float slanted = 0.5f * ax + kCos30 * az;  // distance along the slanted side's normal
    const bool inside2D = ax <= _apothem && slanted <= _apothem;
    const float halfCorner = _cornerRadius * 0.5f;

    btVector3 closest, localNormal;
    float gap = 0.0f;
    // A centre exactly on a face also comes here, with a gap of zero. Comparing floats with ==
    // below is exact because nearest is a copy of one of the four; ties go to the top first. With
    // half height 0.1 and the centre at y = 0.07 nearest the top, the gap is -0.03, and a radius
    // of 0.5 gives a distance of -0.53.
    if (inside2D && std::abs(y) <= _halfHeight) {
        // Inside: push out through the nearest face.
        const float toTop = _halfHeight - y;
        const float toBottom = _halfHeight + y;
        const float toSide = _apothem - ax;
        const float toSlanted = _apothem - slanted;
        const float nearest = std::min({toTop, toBottom, toSide, toSlanted});
        if (nearest == toTop) {
            localNormal = btVector3(0, 1, 0);
        } else if (nearest == toBottom) {
            localNormal = btVector3(0, -1, 0);
        } else if (nearest == toSide) {
            localNormal = btVector3(sx, 0, 0);
        } else {
            localNormal = btVector3(0.5f * sx, 0, kCos30 * sz);
        }
        closest = local + localNormal * nearest;
        gap = -nearest;
    } else {
        // A centre straight above or below the hexagon keeps its own x and z, so its normal comes
        // out vertical.
        float cx = ax, cz = az;
        if (!inside2D) {
            float px, pz, qx, qz;
            ClosestOnSegment(ax, az, _apothem, 0, _apothem, halfCorner, px, pz);
            ClosestOnSegment(ax, az, _apothem, halfCorner, 0, _cornerRadius, qx, qz);
            const bool first = (ax - px) * (ax - px) + (az - pz) * (az - pz) <=
                               (ax - qx) * (ax - qx) + (az - qz) * (az - qz);
            cx = first ? px : qx;
            cz = first ? pz : qz;
        }
        // Height is clamped apart from x and z, and the signs lead back out of the folded
        // quadrant. For R = 1 and a centre at (1.066, 0, 0), the closest point is (0.866, 0, 0)
        // and the gap 0.2, so a radius of 0.25 overlaps by 0.05.
        closest = btVector3(cx * sx, std::clamp(y, -_halfHeight, _halfHeight), cz * sz);
        const btVector3 away = local - closest;
        gap = static_cast<float>(away.length());
        localNormal = away / gap;
    }
    distance = gap - radius;
    // On false, distance has been written but the point and normal have not.
    if (distance > threshold)
        return false;
    pointOnPrism = pose * closest;
    normal = pose.getBasis() * localNormal;
    return true;
}

bool HexPrismShape::RayEntry(const btTransform& pose, const btVector3& from, const btVector3& to,
                             btScalar& fraction, btVector3& normal) const {
    const btVector3 start = pose.invXform(from);
    // Not normalised, so the slab parameters below are fractions of the segment.
    const btVector3 along = pose.invXform(to) - start;
    // The prism is the meeting of four slabs: its height and three pairs of opposite sides.
    struct Slab {
        btVector3 normal;
        btScalar halfWidth;
    };
    const Slab slabs[] = {{btVector3(0, 1, 0), _halfHeight},
                          {btVector3(1, 0, 0), _apothem},
                          {btVector3(0.5f, 0, kCos30), _apothem},
                          {btVector3(-0.5f, 0, kCos30), _apothem}};
    btScalar enter = -BT_LARGE_FLOAT;
    btScalar exit = BT_LARGE_FLOAT;
    btVector3 entryNormal(0, 1, 0);
    for (const Slab& slab : slabs) {
        const btScalar offset = slab.normal.dot(start);
        const btScalar rate = slab.normal.dot(along);
        // Nearly parallel to the slab: dividing by the rate would be meaningless, so only the
        // start's offset decides.
        if (std::abs(rate) < SIMD_EPSILON) {
            if (std::abs(offset) > slab.halfWidth)
                return false;  // runs alongside the slab, outside it
            continue;
        }
        // From y = 1 straight down to y = -1 with half height 0.1, the offset is 1 and the rate
        // -2, so the ray enters at 0.45 and leaves at 0.55.
        const btScalar entering = ((rate > 0 ? -slab.halfWidth : slab.halfWidth) - offset) / rate;
        const btScalar leaving = ((rate > 0 ? slab.halfWidth : -slab.halfWidth) - offset) / rate;
        // The last slab entered is where the ray meets the prism, and its normal faces against the
        // travel. On a tie the earlier slab wins, so top and bottom go before the sides.
        if (entering > enter) {
            enter = entering;
            entryNormal = rate > 0 ? -slab.normal : slab.normal;
        }
        exit = std::min(exit, leaving);
    }
    // Rejects a ray that leaves one slab before entering another, starts past the entry, or ends
    // short of it. A zero-length segment fails too, as enter keeps its large negative start value.
    if (enter > exit || enter < 0 || enter > 1)
        return false;
    fraction = enter;
    normal = pose.getBasis() * entryNormal;
    return true;
}

SphereHexAlgorithm::SphereHexAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                       const btCollisionObjectWrapper* body0,
                                       const btCollisionObjectWrapper* body1, bool swapped,
                                       bool speculative)
    : btActivatingCollisionAlgorithm(info, body0, body1),
      _manifold(info.m_manifold),
      _swapped(swapped),
      _speculative(speculative) {
    const btCollisionObject* sphere = (swapped ? body1 : body0)->getCollisionObject();
    const btCollisionObject* prism = (swapped ? body0 : body1)->getCollisionObject();
    // A manifold handed in through info is borrowed; only one created here is marked as owned and
    // released by the destructor. If the pair need not collide, the manifold stays null and
    // processCollision does nothing.
    if (!_manifold && m_dispatcher->needsCollision(sphere, prism)) {
        _manifold = m_dispatcher->getNewManifold(sphere, prism);
        _ownManifold = true;
    }
}

SphereHexAlgorithm::~SphereHexAlgorithm() {
    if (_ownManifold && _manifold)
        m_dispatcher->releaseManifold(_manifold);
}

void SphereHexAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                          const btCollisionObjectWrapper* body1,
                                          const btDispatcherInfo& /*info*/,
                                          btManifoldResult* result) {
    if (!_manifold)
        return;
    const btCollisionObjectWrapper* sphereWrap = _swapped ? body1 : body0;
    const btCollisionObjectWrapper* prismWrap = _swapped ? body0 : body1;
    const auto& sphere = static_cast<const btSphereShape&>(*sphereWrap->getCollisionShape());
    // The casts are unchecked, so the registered shape types and the swapped flag must agree.
    const auto& prism = static_cast<const HexPrismShape&>(*prismWrap->getCollisionShape());
    result->setPersistentManifold(_manifold);
    btVector3 point, normal;
    btScalar distance = 0;
    const btScalar threshold = (_speculative ? _manifold->getContactBreakingThreshold() : 0) +
                               result->m_closestPointDistanceThreshold;
    if (prism.SphereContact(prismWrap->getWorldTransform(),
                            sphereWrap->getWorldTransform().getOrigin(), sphere.getRadius(),
                            threshold, point, normal, distance)) {
        // Points and normals are given on the manifold's second body.
        if (_manifold->getBody1() == prismWrap->getCollisionObject()) {
            result->addContactPoint(normal, point, distance);
        } else {
            // Here the sphere is the second body: the normal is reversed and the point moves along
            // it by the signed distance, from the prism's surface to the sphere's.
            result->addContactPoint(-normal, point + normal * distance, distance);
        }
    }
    // Runs even when no contact was added, so that old points which have drifted apart are
    // dropped.
    if (_ownManifold && _manifold->getNumContacts())
        result->refreshContactPoints();
}

void SphereHexAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (_manifold && _ownManifold)
        manifolds.push_back(_manifold);
}

btCollisionAlgorithm* SphereHexAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SphereHexAlgorithm));
    return new (memory) SphereHexAlgorithm(info, body0, body1, m_swapped, speculative);
}

}  // namespace engine::physics::internal
