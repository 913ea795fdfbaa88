/*
 * Hands the box's edge lengths and floor flag to the world as a shape description. Setters report
 * only a real difference through ShapeChanged, which marks the shape dirty, whereas Deserialize
 * writes the fields directly and reports nothing.
 */
#include "engine/physics/box_collider.hpp"

#include "engine/core/field_reader.hpp"

namespace engine::physics {

void BoxCollider::SetSize(Vec3 size) {
    if (_size != size) {
        _size = size;
        ShapeChanged();
    }
}

void BoxCollider::SetFlatFloor(bool flatFloor) {
    if (_flatFloor != flatFloor) {
        _flatFloor = flatFloor;
        ShapeChanged();
    }
}

ColliderShape BoxCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Box;
    shape.size = _size;
    shape.flatFloor = _flatFloor;
    return shape;
}

void BoxCollider::Deserialize(FieldReader& fields) {
    Collider::Deserialize(fields);
    fields.Read("size", _size);
    fields.Read("flatFloor", _flatFloor);
}

}  // namespace engine::physics
