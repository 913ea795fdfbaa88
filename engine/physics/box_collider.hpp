#pragma once

#include "engine/physics/collider.hpp"

namespace engine::physics {

/// An axis-aligned box in the object's frame. Fields in files: "size" [1, 1, 1] (edge lengths)
/// and "flatFloor" (false; see ColliderShape::flatFloor).
class BoxCollider : public Collider {
  public:
    [[nodiscard]] Vec3 Size() const { return _size; }
    void SetSize(Vec3 size);
    [[nodiscard]] bool FlatFloor() const { return _flatFloor; }
    void SetFlatFloor(bool flatFloor);

    [[nodiscard]] ColliderShape Shape() const override;
    void Deserialize(FieldReader& fields) override;

  private:
    Vec3 _size{1.0f};
    bool _flatFloor = false;
};

}  // namespace engine::physics
