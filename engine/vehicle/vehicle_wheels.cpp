/*
 * Poses a vehicle's wheel objects every frame from the motor's state. Awake looks up the motor on
 * the same object, SetWheels records each wheel with its rest rotation, and Update adds to one
 * shared roll angle and writes the local rotations. Without a motor, Update leaves the wheels as
 * they are.
 */
#include "engine/vehicle/vehicle_wheels.hpp"

#include <cmath>

#include "engine/core/field_reader.hpp"
#include "engine/core/object.hpp"
#include "engine/core/time.hpp"
#include "engine/vehicle/vehicle_motor.hpp"

namespace engine::vehicle {

void VehicleWheels::Deserialize(FieldReader& fields) {
    fields.Read("wheelRadius", wheelRadius);
}

void VehicleWheels::Awake() {
    _motor = GetGameObject().GetComponent<VehicleMotor>();
}

void VehicleWheels::SetWheels(Transform* frontLeft, Transform* frontRight, Transform* rearLeft,
                              Transform* rearRight) {
    const std::array<Transform*, 4> given{frontLeft, frontRight, rearLeft, rearRight};
    for (std::size_t i = 0; i < given.size(); ++i) {
        _wheels[i].object = given[i] ? &given[i]->GetGameObject() : nullptr;
        _wheels[i].rest = given[i] ? given[i]->LocalRotation() : Quat{1.0f, 0.0f, 0.0f, 0.0f};
        _wheels[i].front = i < 2;
    }
}

void VehicleWheels::Update() {
    const VehicleMotor* motor = _motor.Get();
    if (!motor)
        return;
    if (wheelRadius > 0.0f) {
        // Speed over radius is radians per second: 6 m/s on 0.2 m gives 30 rad/s, about 1719
        // degrees. The angle runs backwards in reverse.
        _spin += glm::degrees(motor->ForwardSpeed() / wheelRadius) * GetTime().deltaTime;
        _spin = std::fmod(_spin, 360.0f);
    }
    const Quat spin = AngleAxis(_spin, kRight);
    const Quat steer = AngleAxis(motor->SteeringAngle(), kUp);
    for (const Wheel& wheel : _wheels) {
        Object* object = wheel.object.Get();
        if (!object)
            continue;
        // The rightmost rotation applies first: the wheel rolls about its axle, then steers, then
        // takes its rest pose. Swapping steer and spin would make the steering axis roll with the
        // wheel.
        object->GetTransform().SetLocalRotation(wheel.front ? wheel.rest * steer * spin
                                                            : wheel.rest * spin);
    }
}

}  // namespace engine::vehicle
