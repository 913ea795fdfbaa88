#pragma once

#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/physics/raycast_hit.hpp"
#include "engine/vehicle/drive_source.hpp"
#include "engine/vehicle/layer_names.hpp"

namespace engine::physics {
class Collider;
class PhysicsWorld;
class Rigidbody;
}  // namespace engine::physics

namespace engine::vehicle {

class VehicleSurface;

/// An arcade driving model for a body that rolls on one sphere: the Rigidbody on the same object
/// (kg, m, s), whose rotation the solver should not turn (freeze it in the file). Each physics
/// step the motor asks its one DriveSource for that step's throttle and steering, then
/// - turns the heading about the world's up axis by a bicycle model: yaw rate = forward speed
///   × tan(steering angle) / wheel base, the wheel base chosen so that full lock drives a circle
///   of `turnRadius` at any speed; the wheels swing towards the wanted angle at `steeringSpeed`;
/// - while grounded (a short ray under the sphere meets one of `groundLayers`): gains forward
///   speed towards the throttle × `topSpeed` at `acceleration`, loses any excess at `braking`,
///   and removes sideways sliding at up to `grip` (so a shove from the side slides a while);
/// - while airborne: no drive; the heading still turns at `airSteering` of the rate, `airGrip`
///   of the grip bends the flight towards it, and `airDrag` (1/s) slows the flight across the
///   ground, so a hop lands near where it took off rather than a floor's width away.
/// Only the horizontal velocity is the motor's: gravity, contacts and hops stay the physics'.
/// A VehicleSurface on the ground collider's object (or above it) scales the settings. The
/// vehicle's own layer never counts as ground.
/// Fields in files: the settings below by name, "groundLayers" (names or numbers).
class VehicleMotor : public Component {
  public:
    // Settings --------------------------------------------------------------------------------
    float maxSteeringAngle = 30.0f;  ///< degrees of the front wheels at full lock
    float topSpeed = 6.0f;           ///< m/s at full throttle
    float acceleration = 15.0f;      ///< m/s² while below the wanted speed
    float braking = 8.0f;            ///< m/s² while above it (no throttle, or shoved forward)
    float grip = 20.0f;              ///< m/s² of sideways correction
    float turnRadius = 2.5f;         ///< m, the circle driven at full lock
    float steeringSpeed = 300.0f;    ///< degrees per second the front wheels swing
    float airSteering = 0.5f;        ///< fraction of the yaw rate left while airborne
    float airGrip = 0.3f;            ///< fraction of the grip left while airborne
    float airDrag = 0.8f;            ///< 1/s of horizontal speed lost in the air
    /// How far below the sphere's lowest point the ground still carries the vehicle (m).
    float groundClearance = 0.15f;
    LayerMaskField groundLayers{physics::kDefaultQueryLayers};

    /// True when the last physics step found ground under the vehicle.
    [[nodiscard]] bool IsGrounded() const { return _grounded; }
    /// Signed speed along the heading, m/s, as of the last physics step.
    [[nodiscard]] float ForwardSpeed() const { return _forwardSpeed; }
    /// Puts `source` at the wheel (nullptr: nobody, the vehicle then rolls with no input); the
    /// one call that hands a vehicle from one driver to another, from the next physics step.
    /// Until it is called, the motor takes the first DriveSource it finds on its own object.
    void SetDriver(DriveSource* source);
    /// The source at the wheel, or nullptr (nobody, or it was destroyed).
    [[nodiscard]] DriveSource* Driver() const {
        return _driverChosen ? _driver.Get() : GetGameObject().GetComponent<DriveSource>();
    }
    /// The throttle and steering the last physics step drove with.
    [[nodiscard]] const DriveInput& InputUsed() const { return _inputUsed; }
    [[nodiscard]] float MotorInputUsed() const { return _inputUsed.throttle; }
    [[nodiscard]] float SteeringInputUsed() const { return _inputUsed.steering; }
    /// The front wheels' current angle in degrees, positive to the right.
    [[nodiscard]] float SteeringAngle() const { return _steeringAngle; }
    /// The layers the ground probe looks for (resolved when the motor is enabled).
    [[nodiscard]] physics::LayerMask GroundMask() const { return _groundMask; }
    /// How far below the body's origin the ground still carries the vehicle.
    [[nodiscard]] float ProbeLength() const { return _probeLength; }
    /// Shares a ray that another component has just cast this physics step, straight down from
    /// the body's origin against GroundMask(), `reach` long, that met `hit` (nullptr: nothing):
    /// the motor then takes its ground from it instead of casting its own probe this step. A ray
    /// shorter than ProbeLength() is not used.
    void ShareGroundRay(const physics::RaycastHit* hit, float reach);

    void OnEnable() override;
    void FixedUpdate() override;
    void Deserialize(FieldReader& fields) override;

  private:
    [[nodiscard]] const VehicleSurface* SurfaceUnder();
    /// Swings the wheels and turns the body from `yaw` (radians); returns the new yaw.
    float Turn(float yaw, float forwardSpeed, float steerFactor, float dt);
    /// This step's input from the source at the wheel (none when it is out of action).
    [[nodiscard]] DriveInput AskDriver();

    physics::PhysicsWorld* _world = nullptr;
    Ref<physics::Rigidbody> _body;
    physics::LayerMask _groundMask = 0;
    float _probeLength = 0.65f;
    physics::RaycastHit _groundHit;
    Ref<physics::Collider> _lastGround;
    Ref<VehicleSurface> _lastSurface;
    Ref<DriveSource> _driver;
    bool _driverChosen = false;     // SetDriver was called, or the motor found its object's source
    std::uint64_t _sharedStep = 0;  // the physics step the shared ray belongs to (0: none)
    bool _sharedHit = false;
    bool _grounded = false;
    float _forwardSpeed = 0.0f;
    float _steeringAngle = 0.0f;
    DriveInput _inputUsed;
};

}  // namespace engine::vehicle
