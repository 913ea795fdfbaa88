#pragma once

#include "engine/physics/collider.hpp"

namespace engine::physics {

/// A sphere around the object's origin (+ Center). Field in files: "radius" (0.5).
class SphereCollider : public Collider {
  public:
    [[nodiscard]] float Radius() const { return _radius; }
    void SetRadius(float radius);

    [[nodiscard]] ColliderShape Shape() const override;
    void Deserialize(FieldReader& fields) override;

  private:
    float _radius = 0.5f;
};

}  // namespace engine::physics
