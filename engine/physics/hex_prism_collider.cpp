/*
 * Describes the prism by radius, height and floor flag, handed over through Shape. An edit that
 * alters a value goes through ShapeChanged, while Deserialize loads the base fields first, then
 * its own, without reporting.
 */
#include "engine/physics/hex_prism_collider.hpp"

#include "engine/core/field_reader.hpp"

namespace engine::physics {

void HexPrismCollider::SetRadius(float radius) {
    if (_radius != radius) {
        _radius = radius;
        ShapeChanged();
    }
}

void HexPrismCollider::SetHeight(float height) {
    if (_height != height) {
        _height = height;
        ShapeChanged();
    }
}

void HexPrismCollider::SetFlatFloor(bool flatFloor) {
    if (_flatFloor != flatFloor) {
        _flatFloor = flatFloor;
        ShapeChanged();
    }
}

// Leaves size at its default, since the prism branch of Scale uses only radius and height.
ColliderShape HexPrismCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::HexPrism;
    shape.radius = _radius;
    shape.height = _height;
    shape.flatFloor = _flatFloor;
    return shape;
}

void HexPrismCollider::Deserialize(FieldReader& fields) {
    Collider::Deserialize(fields);
    fields.Read("radius", _radius);
    fields.Read("height", _height);
    fields.Read("flatFloor", _flatFloor);
}

}  // namespace engine::physics
