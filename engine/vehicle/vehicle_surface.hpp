#pragma once

#include "engine/core/component.hpp"

namespace engine::vehicle {

/// Marks a ground object (or any object above its collider) with factors for the vehicles that
/// drive on it; a ground without one drives with every factor 1. Each factor multiplies the
/// motor's own setting of that name. Fields in files: "steering", "acceleration", "topSpeed",
/// "friction" (all 1).
class VehicleSurface : public Component {
  public:
    float steering = 1.0f;      ///< yaw rate for a given steering angle
    float acceleration = 1.0f;  ///< how fast the vehicle gains speed
    float topSpeed = 1.0f;      ///< the speed full throttle reaches
    float friction = 1.0f;      ///< grip against sliding sideways, and braking

    void Deserialize(FieldReader& fields) override;
};

}  // namespace engine::vehicle
