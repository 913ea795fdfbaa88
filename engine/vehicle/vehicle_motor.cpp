/*
 * Each FixedUpdate gets the driver's input, settles whether there is ground below, turns the
 * heading and then corrects the horizontal velocity along and across that new heading. OnEnable
 * has to come first: it caches the world, the body, the ground mask and the probe length, so a
 * later change of scale, layer or clearance counts only from the next enable. The ground hit,
 * probed or shared, stays in _groundHit, where SurfaceUnder finds the surface whose factors scale
 * the step.
 */
#include "engine/vehicle/vehicle_motor.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/field_reader.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/vehicle/vehicle_surface.hpp"

namespace engine::vehicle {
namespace {

// Smallest full-lock tangent that Turn accepts; with a maxSteeringAngle near 0 the wheel base it
// divides by would vanish.
constexpr float kMinTan = 1.0e-4f;

/// The heading's yaw in radians: 0 along +z, growing towards +x (turning right).
float YawOf(const Transform& transform) {
    const Vec3 forward = transform.Forward();
    return std::atan2(forward.x, forward.z);
}

}  // namespace

void VehicleMotor::Deserialize(FieldReader& fields) {
    fields.Read("maxSteeringAngle", maxSteeringAngle);
    fields.Read("topSpeed", topSpeed);
    fields.Read("acceleration", acceleration);
    fields.Read("braking", braking);
    fields.Read("grip", grip);
    fields.Read("turnRadius", turnRadius);
    fields.Read("steeringSpeed", steeringSpeed);
    fields.Read("airSteering", airSteering);
    fields.Read("airGrip", airGrip);
    fields.Read("airDrag", airDrag);
    fields.Read("groundClearance", groundClearance);
    groundLayers.Read(fields, "groundLayers");
}

void VehicleMotor::SetDriver(DriveSource* source) {
    _driver = source;
    // Set for nullptr too, so that AskDriver does not put the object's own source back at the
    // wheel.
    _driverChosen = true;
}

DriveInput VehicleMotor::AskDriver() {
    // The search repeats every step until it finds a source, so one added late is still picked up;
    // after that it never runs again.
    if (!_driverChosen)
        if (auto* own = GetGameObject().GetComponent<DriveSource>()) {
            _driver = own;
            _driverChosen = true;
        }
    DriveSource* driver = _driver.Get();
    return driver && driver->IsActiveAndEnabled() ? driver->Drive(*this) : DriveInput{};
}

void VehicleMotor::OnEnable() {
    _world = &GetEngine().GetSubsystem<physics::PhysicsWorld>();
    _body = GetGameObject().GetComponent<physics::Rigidbody>();
    // The vehicle's own layer never counts as ground: the probe starts inside its own sphere.
    _groundMask =
        groundLayers.Resolve(_world->Settings()) & ~physics::LayerBit(GetGameObject().Layer());
    float radius = 0.5f;
    if (const auto* sphere = GetGameObject().GetComponent<physics::SphereCollider>()) {
        const Vec3 scale = GetTransform().LossyScale();
        // The largest absolute axis scale counts, so mirrored objects work too: radius 0.5 at
        // scale (1, -2, 1) gives 1.
        radius =
            sphere->Radius() * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    }
    _probeLength = radius + groundClearance;
}

const VehicleSurface* VehicleMotor::SurfaceUnder() {
    physics::Collider* ground = _groundHit.collider;
    // The search up the parents runs only when the collider changes, and a result of no surface is
    // remembered as well. Call this only while grounded, since the collider is dereferenced.
    if (_lastGround.Get() != ground) {
        _lastGround = ground;
        _lastSurface = ground->GetGameObject().GetComponentInParent<VehicleSurface>();
    }
    return _lastSurface.Get();
}

float VehicleMotor::Turn(float yaw, float forwardSpeed, float steerFactor, float dt) {
    // The tangent grows without bound towards 90 degrees, hence the cap at 89.
    const float maxAngle = std::clamp(maxSteeringAngle, 0.0f, 89.0f);
    const float wanted = std::clamp(_inputUsed.steering, -1.0f, 1.0f) * maxAngle;
    _steeringAngle = MoveTowards(_steeringAngle, wanted, steeringSpeed * dt);
    const float maxTan = std::tan(glm::radians(maxAngle));
    if (maxTan < kMinTan || turnRadius <= 0.0f || _steeringAngle == 0.0f || forwardSpeed == 0.0f)
        return yaw;
    // With 30 degrees and a radius of 2.5 the base is about 1.44, so full lock at 6 m/s yaws at 6
    // / 2.5 = 2.4 rad/s.
    const float wheelBase = turnRadius * maxTan;
    const float yawRate = forwardSpeed * std::tan(glm::radians(_steeringAngle)) / wheelBase;
    const float turned = yaw + yawRate * steerFactor * dt;
    // The rotation is built from yaw alone, which drops any pitch or roll.
    _body->MoveRotation(glm::angleAxis(turned, kUp));
    return turned;
}

void VehicleMotor::ShareGroundRay(const physics::RaycastHit* hit, float reach) {
    if (reach < _probeLength)
        return;
    _sharedStep = GetTime().fixedStepCount;
    // A longer ray can meet ground out of the motor's reach: a hit at 0.9 with a probe of 0.65
    // means airborne.
    _sharedHit = hit && hit->distance <= _probeLength;
    if (_sharedHit)
        _groundHit = *hit;
}

void VehicleMotor::FixedUpdate() {
    physics::Rigidbody* body = _body.Get();
    if (!body || !_world)
        return;
    // Asked before the ground and speed are updated, so a driver that queries the motor sees the
    // previous step's values.
    _inputUsed = AskDriver();
    const Time& time = GetTime();
    const float dt = time.deltaTime;
    // The test against 0 keeps the initial _sharedStep from matching a step count of 0.
    if (_sharedStep == time.fixedStepCount && _sharedStep != 0)
        _grounded = _sharedHit;
    else
        _grounded = _world->Raycast(GetTransform().Position(), -kUp, _groundHit, _probeLength,
                                    _groundMask, physics::QueryTriggers::Ignore);
    const VehicleSurface* surface = _grounded ? SurfaceUnder() : nullptr;
    const float steerFactor = surface ? surface->steering : 1.0f;

    const Vec3 velocity = body->Velocity();
    float yaw = YawOf(GetTransform());
    _forwardSpeed = glm::dot(velocity, Vec3{std::sin(yaw), 0.0f, std::cos(yaw)});
    yaw = Turn(yaw, _forwardSpeed, _grounded ? steerFactor : steerFactor * airSteering, dt);

    // Drive along the heading the turn has just set, so grip pulls the velocity round with it.
    const Vec3 forward{std::sin(yaw), 0.0f, std::cos(yaw)};
    const Vec3 right{forward.z, 0.0f, -forward.x};
    const float along = glm::dot(velocity, forward);
    const float across = glm::dot(velocity, right);
    float newAlong = along;
    float newAcross = across;
    if (_grounded) {
        const float speedFactor = surface ? surface->topSpeed : 1.0f;
        const float accelerationFactor = surface ? surface->acceleration : 1.0f;
        const float frictionFactor = surface ? surface->friction : 1.0f;
        const float wanted = std::clamp(_inputUsed.throttle, 0.0f, 1.0f) * topSpeed * speedFactor;
        // The min and max stop at the wanted speed without overshooting: at 2 m/s wanting 6, 15
        // m/s² over 0.02 s gives 2.3. Rolling backwards is also below the wanted speed, so it is
        // countered by acceleration, not braking.
        newAlong = along < wanted ? std::min(wanted, along + acceleration * accelerationFactor * dt)
                                  : std::max(wanted, along - braking * frictionFactor * dt);
        newAcross = MoveTowards(across, 0.0f, grip * frictionFactor * dt);
    } else {
        // The floor at 0 keeps a large drag or a long step from reversing the motion.
        const float keep = std::max(0.0f, 1.0f - airDrag * dt);
        newAlong = along * keep;
        newAcross = MoveTowards(across * keep, 0.0f, grip * airGrip * dt);
    }
    const Vec3 change = forward * (newAlong - along) + right * (newAcross - across);
    if (change != Vec3(0.0f))
        body->AddForce(change, physics::ForceMode::VelocityChange);
}

}  // namespace engine::vehicle
