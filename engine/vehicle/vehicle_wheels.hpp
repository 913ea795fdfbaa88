#pragma once

#include <array>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace engine::vehicle {

class VehicleMotor;

/// The wheel visuals of a vehicle: every frame the four wheel objects spin about their own x
/// axis with the motor's forward speed (rolling without slip on `wheelRadius`), and the two
/// front wheels turn about their own y axis by the motor's steering angle. Each wheel keeps the
/// rotation it had when it was handed over as its rest pose. Wheels come from whoever builds the
/// model (SetWheels); a destroyed wheel is skipped. Field in files: "wheelRadius" (0.2 m).
class VehicleWheels : public Component {
  public:
    float wheelRadius = 0.2f;

    /// The model's wheels: front left, front right, rear left, rear right (any may be null).
    void SetWheels(Transform* frontLeft, Transform* frontRight, Transform* rearLeft,
                   Transform* rearRight);
    /// The spin angle, degrees, that the wheels have rolled through so far.
    [[nodiscard]] float SpinAngle() const { return _spin; }

    void Awake() override;
    void Update() override;
    void Deserialize(FieldReader& fields) override;

  private:
    struct Wheel {
        Ref<Object> object;
        Quat rest{1.0f, 0.0f, 0.0f, 0.0f};
        bool front = false;
    };
    std::array<Wheel, 4> _wheels;
    Ref<VehicleMotor> _motor;
    float _spin = 0.0f;
};

}  // namespace engine::vehicle
