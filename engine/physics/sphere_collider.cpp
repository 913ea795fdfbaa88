/*
 * Describes a sphere to the shared collider code, which is told of a new radius only when the
 * value really differs.
 */
#include "engine/physics/sphere_collider.hpp"

#include "engine/core/field_reader.hpp"

namespace engine::physics {

void SphereCollider::SetRadius(float radius) {
    if (_radius != radius) {
        _radius = radius;
        ShapeChanged();
    }
}

ColliderShape SphereCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Sphere;
    shape.radius = _radius;
    return shape;
}

void SphereCollider::Deserialize(FieldReader& fields) {
    Collider::Deserialize(fields);
    // Set directly, so loading signals no shape change.
    fields.Read("radius", _radius);
}

}  // namespace engine::physics
