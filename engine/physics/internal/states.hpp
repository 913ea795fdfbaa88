#pragma once
// Private to engine_physics: the Bullet-side state behind each collider and rigid body.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/collider.hpp"
#include "engine/physics/internal/bullet.hpp"

namespace engine::physics {
class Rigidbody;
}

namespace engine::physics::internal {

struct BodyState;
struct ColliderState;

/// What the user pointer of every collision object we create points at: its owner.
struct Tag {
    ColliderState* collider = nullptr;  ///< a collider's own object (static or trigger volume)
    BodyState* body = nullptr;          ///< a body, or the body a trigger volume moves with
};

/// The top face of an upright flat-floor collider in world space (seam treatment).
struct FloorTop {
    bool valid = false;
    ColliderShape::Kind kind = ColliderShape::Kind::HexPrism;
    float top = 0.0f;
    float centerX = 0.0f, centerZ = 0.0f;
    float axisXx = 1.0f, axisXz = 0.0f;  ///< the collider's x axis, in the world's x/z plane
    float axisZx = 0.0f, axisZz = 1.0f;  ///< its z axis
    float halfX = 0.0f, halfZ = 0.0f;    ///< box
    float apothem = 0.0f;                ///< hex prism: centre to side

    /// Whether the point (x, z) lies over the top face (1 mm of slack closes grid rounding).
    [[nodiscard]] bool Contains(float x, float z) const;
};

/// The columns a static collider is filed under (StaticColumns), inclusive.
struct ColumnSpan {
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
    bool wide = false;
    bool filed = false;

    friend bool operator==(const ColumnSpan&, const ColumnSpan&) = default;
};

/// A collider's Bullet state. Owned by the world, which outlives the component's removal until
/// the next safe point (`owner` is null from the component's OnDestroy on).
struct ColliderState {
    ColliderState(Collider& component, std::uint32_t serial);

    Collider* owner;
    std::uint32_t id;  ///< creation order: stable trigger-pair keys and report order
    Tag tag;
    std::shared_ptr<btCollisionShape> shape;
    ColliderShape builtShape;  ///< what `shape` was built from
    Vec3 builtScale{0.0f};
    btTransform offset;        ///< the shape's pose relative to the object (scaled Center)
    btCollisionObject object;  ///< in the world when placement is Static or Trigger

    enum class Placement : std::uint8_t { Out, Static, Trigger, Part };
    Placement placement = Placement::Out;
    BodyState* body = nullptr;  ///< Trigger or Part: the body it belongs to
    bool queued = false;
    bool shapeDirty = true;
    std::size_t slot = 0;   ///< index in the world's statics or in body->triggers
    std::size_t index = 0;  ///< index in the world's list of collider states
    std::uint32_t transformVersion = 0;
    std::uint64_t layerVersion = 0;
    FloorTop floor;
    ColumnSpan columns;
};

/// A rigid body's Bullet state; the btRigidBody lives as long as the component so a body
/// disabled and enabled again keeps its velocity.
struct BodyState {
    BodyState(Rigidbody& component, std::uint32_t serial, btCollisionShape* placeholder);

    Rigidbody* owner;
    std::uint32_t id;
    Tag tag;
    std::unique_ptr<btRigidBody> body;
    std::shared_ptr<btCollisionShape> shape;  ///< a part's shape, or a compound of the parts
    /// The body's pose relative to its object: a lone collider's centre is the centre of mass,
    /// so the body needs no compound for it (and turns about that centre).
    btTransform massOffset = btTransform::getIdentity();
    std::vector<ColliderState*> parts;     ///< solid colliders; compound child i = parts[i]
    std::vector<ColliderState*> triggers;  ///< trigger volumes moving with the body
    bool inWorld = false;
    bool queued = false;
    std::size_t slot = 0;   ///< index in the world's bodies
    std::size_t index = 0;  ///< index in the world's list of body states
    std::uint32_t transformVersion = 0;
    std::uint64_t layerVersion = 0;

    bool moveToPosition = false, moveToRotation = false;
    bool moved = false;  ///< a kinematic body was moved in this step
    btVector3 targetPosition{0, 0, 0};
    btQuaternion targetRotation = btQuaternion::getIdentity();

    float sphereRadius = 0.0f;      ///< > 0: one sphere centred on the body (seam treatment)
    std::uint64_t supportStep = 0;  ///< the step in which a floor top was found under it
    float supportTop = 0.0f;

    /// The collider of compound child `child` (-1 or out of range: the first part).
    [[nodiscard]] ColliderState* Part(int child) const;
    /// The pose of the object this body moves (the simulated pose less the mass offset).
    [[nodiscard]] btTransform ObjectPose() const {
        return body->getWorldTransform() * massOffset.inverse();
    }
};

}  // namespace engine::physics::internal
