#pragma once

#include "engine/physics/collider.hpp"

namespace engine::physics {

/// A floor tile's shape: a regular hexagonal prism standing on the local y axis, corners
/// pointing along ±z and flat sides facing ±x, as the hex grid lays tiles out (inner radius
/// = radius × 0.866). Fields in files: "radius" (1, centre to corner), "height" (1), and
/// "flatFloor" (true: a floor of these tiles drives like one plane; see docs/physics.md).
class HexPrismCollider : public Collider {
  public:
    [[nodiscard]] float Radius() const { return _radius; }
    void SetRadius(float radius);
    [[nodiscard]] float Height() const { return _height; }
    void SetHeight(float height);
    [[nodiscard]] bool FlatFloor() const { return _flatFloor; }
    void SetFlatFloor(bool flatFloor);

    [[nodiscard]] ColliderShape Shape() const override;
    void Deserialize(FieldReader& fields) override;

  private:
    float _radius = 1.0f;
    float _height = 1.0f;
    bool _flatFloor = true;
};

}  // namespace engine::physics
