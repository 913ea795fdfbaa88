/*
 * Drives a sphere-bodied vehicle over a floor of hexagonal tiles in a real physics world and
 * measures what comes out: time, speed, heading, slide and wheel angles. A test lays the floor,
 * creates a vehicle, sets the input that its drive source holds and then advances the engine in
 * fixed steps. The input stays in force until it is changed, so the order of input changes and
 * steps is the whole script of a drive. Limits are given as ranges, because the results come from
 * simulation.
 */
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/physics/hex_prism_collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/vehicle/vehicle_motor.hpp"
#include "engine/vehicle/vehicle_surface.hpp"
#include "engine/vehicle/vehicle_wheels.hpp"

namespace hexfall::test {
namespace {

namespace physics = engine::physics;
using engine::Vec3;
using engine::vehicle::DriveInput;
using engine::vehicle::VehicleMotor;

/// Hands on the wheel that hold whatever input the test gives them.
class HeldDrive : public engine::vehicle::DriveSource {
  public:
    DriveInput input;
    // Counts the calls to Drive(), so that a test can tell which of two sources was consulted.
    int asked = 0;

    DriveInput Drive(const VehicleMotor&) override {
        ++asked;
        return input;
    }
};

// Seconds per tick; 50 steps make one second.
constexpr float kStep = 0.02f;
// Also the height at which a vehicle's centre is placed so that it starts out touching the floor.
constexpr float kRadius = 0.4f;
constexpr float kTileWidth = 1.732f;  // across flats: the spacing of neighbouring tiles

/// A floor of hex tiles (tops at y = 0) and one sphere-bodied vehicle on it, as the game's
/// characters are built.
class VehicleMotorTest : public ::testing::Test {
  protected:
    /// A hexagonal disc of tiles `rings` rings around the origin.
    void Floor(int rings, float topSpeedFactor = 1.0f) {
        // q and r are axial hex coordinates. The limits on r keep q + r within the rings too,
        // which cuts the corners off what would be a rhombus: with 8 rings and q = 8, r runs from
        // -8 to 0. That makes 217 tiles.
        for (int q = -rings; q <= rings; ++q)
            for (int r = std::max(-rings, -q - rings); r <= std::min(rings, -q + rings); ++r) {
                auto& tile = engine.CreateObject("Tile");
                tile.SetLayer(physics::Layers::CELL);
                // One step in q moves 1.732 along x; one step in r moves 0.866 along x and 1.5
                // along z, which is again 1.732 in length. All six neighbours are thus equally far
                // away.
                tile.GetTransform().SetPosition(
                    {0.866f * static_cast<float>(2 * q + r), 0.0f, 1.5f * static_cast<float>(r)});
                auto* prism = tile.AddComponent<physics::HexPrismCollider>();
                prism->SetRadius(1.0f);
                prism->SetHeight(0.5f);
                // Half the height of 0.5 downwards, which puts the top face at y = 0.
                prism->SetCenter({0.0f, -0.25f, 0.0f});
                // A plain floor gets no surface component at all, so most tests also cover tiles
                // without one.
                if (topSpeedFactor != 1.0f)
                    tile.AddComponent<engine::vehicle::VehicleSurface>()->topSpeed = topSpeedFactor;
            }
    }

    // Builds a car and points body, motor and wheels at it. A second call moves these pointers to
    // the new car, and Position(), HeadingDegrees() and body then no longer speak of the first.
    VehicleMotor& Vehicle(Vec3 position, float yawDegrees = 0.0f) {
        auto& car = engine.CreateObject("Car");
        car.SetLayer(physics::Layers::CHARACTER);
        car.GetTransform().SetPositionAndRotation(position,
                                                  engine::AngleAxis(yawDegrees, engine::kUp));
        car.AddComponent<physics::SphereCollider>()->SetRadius(kRadius);
        // The sphere brings no friction of its own, which leaves grip to the motor.
        car.GetComponent<physics::SphereCollider>()->SetFriction(0.0f);
        body = car.AddComponent<physics::Rigidbody>();
        body->SetMass(70.0f);
        // Otherwise the sphere could roll on the floor and carry the car's forward direction round
        // with it.
        body->SetConstraints(physics::RigidbodyConstraints::FreezeRotation);
        motor = car.AddComponent<VehicleMotor>();
        wheels = car.AddComponent<engine::vehicle::VehicleWheels>();
        car.AddComponent<HeldDrive>();
        return *motor;
    }

    /// The input the vehicle's own hands hold from now on.
    static DriveInput& Input(VehicleMotor& car) {
        return car.GetGameObject().GetComponent<HeldDrive>()->input;
    }

    void Steps(int count) {
        for (int i = 0; i < count; ++i)
            engine.Tick(kStep);
    }
    Vec3 Position() const { return body->GetTransform().Position(); }
    // 0 faces +z and 90 faces +x. The value jumps from 180 to -180, which matters to tests that
    // compare two headings.
    float HeadingDegrees() const {
        const Vec3 f = body->GetTransform().Forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }

    engine::Engine engine;
    physics::Rigidbody* body = nullptr;
    VehicleMotor* motor = nullptr;
    engine::vehicle::VehicleWheels* wheels = nullptr;
};

TEST_F(VehicleMotorTest, CrossesASevenTileFloorInAboutTwoSecondsStayingOnThePlane) {
    Floor(8);
    VehicleMotor& car = Vehicle({0.0f, kRadius, -6.0f});
    Steps(10);  // settle
    Input(car).throttle = 1.0f;
    // Both start beyond any height the car can reach here, so the first step replaces them.
    float lowest = 10.0f, highest = -10.0f;
    int steps = 0;
    // The step limit ends the loop for a car that never arrives; 500 steps are 10 seconds, which
    // then fails the time check below.
    while (Position().z < 6.0f && steps < 500) {
        Steps(1);
        ++steps;
        lowest = std::min(lowest, Position().y);
        highest = std::max(highest, Position().y);
        EXPECT_TRUE(car.IsGrounded()) << "step " << steps;
    }
    const float seconds = static_cast<float>(steps) * kStep;
    EXPECT_GT(seconds, 1.8f);
    EXPECT_LT(seconds, 2.5f);
    EXPECT_NEAR(car.ForwardSpeed(), car.topSpeed, 0.05f);
    // Thirteen tile seams crossed without a bump.
    EXPECT_LT(highest - lowest, 0.01f);
    EXPECT_NEAR(Position().x, 0.0f, 0.01f);
}

TEST_F(VehicleMotorTest, TurnsAroundAtFullLockWithinThreeTiles) {
    Floor(8);
    // Starts left of the middle, because a right turn carries the car towards +x.
    VehicleMotor& car = Vehicle({-3.0f, kRadius, -9.0f});
    Input(car).throttle = 1.0f;
    Steps(60);  // up to speed, heading +z
    const Vec3 start = Position();
    Input(car).steering = 1.0f;
    float widest = 0.0f;
    float previous = HeadingDegrees();
    int steps = 0;
    // Runs until the heading wraps from 180 to -180. The first heading test catches a value just
    // past the wrap, the second any sudden drop, so a large step across it ends the loop as well.
    for (; steps < 300 && HeadingDegrees() > -170.0f && HeadingDegrees() >= previous - 1.0f;
         ++steps) {
        previous = HeadingDegrees();
        Steps(1);
        widest = std::max(widest, Position().x - start.x);
    }
    // Heading went 0 → 90 → 180 (then reads as -180 and below).
    EXPECT_GT(std::abs(HeadingDegrees()), 170.0f);
    // The sideways distance covered in the half turn is the turning circle's width: between one
    // tile, 1.732, and three tiles, about 5.2.
    EXPECT_LT(widest, 3.0f * kTileWidth);
    EXPECT_GT(widest, 1.0f * kTileWidth);
    EXPECT_LT(static_cast<float>(steps) * kStep, 2.0f);
}

TEST_F(VehicleMotorTest, SteeringTightensWithTheAngle) {
    Floor(8);
    VehicleMotor& car = Vehicle({0.0f, kRadius, -8.0f});
    Input(car).throttle = 1.0f;
    Steps(40);
    // Returns the degrees turned in half a second at the given steering, then steers the other way
    // for as long so that each measurement starts from a similar heading. The plain difference is
    // right only as long as the turn does not cross 180 degrees.
    auto turnIn = [&](float input) {
        const float before = HeadingDegrees();
        Input(car).steering = input;
        Steps(25);
        const float turned = HeadingDegrees() - before;
        Input(car).steering = -input;  // back to roughly straight for the next measure
        Steps(25);
        Input(car).steering = 0.0f;
        Steps(5);
        return turned;
    };
    const float half = turnIn(0.5f);
    const float full = turnIn(1.0f);
    EXPECT_GT(half, 5.0f);
    EXPECT_GT(full, 2.0f * half);  // tan grows faster than the angle
    EXPECT_LT(turnIn(-1.0f), -5.0f);
}

TEST_F(VehicleMotorTest, NoThrottleCoastsToAStopAndTheAirGivesNoDrive) {
    Floor(8);
    VehicleMotor& car = Vehicle({0.0f, kRadius, -8.0f});
    Input(car).throttle = 1.0f;
    Steps(50);
    Input(car).throttle = 0.0f;
    Steps(60);
    EXPECT_NEAR(glm::length(body->Velocity()), 0.0f, 0.01f);

    // Far outside the floor and high above it. From here on body is the flying car, so the
    // velocity read below is its own.
    VehicleMotor& flying = Vehicle({30.0f, 20.0f, 0.0f});
    Input(flying).throttle = 1.0f;
    Input(flying).steering = 1.0f;
    Steps(20);
    EXPECT_FALSE(flying.IsGrounded());
    const Vec3 v = body->Velocity();
    // Exact zeros are expected: in the air neither throttle nor steering may add even a little
    // sideways speed.
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.z, 0.0f);
}

TEST_F(VehicleMotorTest, ASideShoveSlidesBeforeGripTakesIt) {
    Floor(8);
    VehicleMotor& car = Vehicle({0.0f, kRadius, -6.0f});
    Input(car).throttle = 1.0f;
    Steps(50);
    // Clears the forward speed so that the shove is the only motion; the throttle stays down, and
    // the last check sees the car back at top speed.
    body->SetVelocity({0.0f, 0.0f, 0.0f});
    // An impulse of 700 on a mass of 70 changes the speed by 10.
    body->AddForce({700.0f, 0.0f, 0.0f}, physics::ForceMode::Impulse);  // 10 m/s sideways
    const float x0 = Position().x;
    Steps(5);
    // A tenth of a second later over 6 of the 10 must be left; grip that removed the slide at once
    // would fail here.
    EXPECT_GT(body->Velocity().x, 6.0f);
    Steps(40);
    EXPECT_NEAR(body->Velocity().x, 0.0f, 0.01f);
    EXPECT_GT(Position().x - x0, 2.0f);  // slid about 2.5 m
    EXPECT_NEAR(car.ForwardSpeed(), car.topSpeed, 0.1f);
}

TEST_F(VehicleMotorTest, SurfaceFactorsScaleTheTopSpeed) {
    Floor(8, 0.5f);
    VehicleMotor& car = Vehicle({0.0f, kRadius, -8.0f});
    Input(car).throttle = 1.0f;
    Steps(60);
    EXPECT_NEAR(car.ForwardSpeed(), 0.5f * car.topSpeed, 0.05f);
}

TEST_F(VehicleMotorTest, WheelsSpinWithSpeedAndTheFrontOnesTurnWithSteering) {
    Floor(8);
    VehicleMotor& car = Vehicle({0.0f, kRadius, -8.0f});
    auto& fl = engine.CreateObject("wheel_FL", &body->GetTransform());
    auto& rl = engine.CreateObject("wheel_RL", &body->GetTransform());
    // Only the left wheels exist; the other two places are null, and the steps below run with them
    // empty.
    wheels->SetWheels(&fl.GetTransform(), nullptr, &rl.GetTransform(), nullptr);
    Input(car).throttle = 1.0f;
    Input(car).steering = 1.0f;
    Steps(30);
    EXPECT_NE(wheels->SpinAngle(), 0.0f);
    // The front wheel's forward leans right by the steering angle; the rear one's does not.
    const engine::Quat relative =
        glm::inverse(body->GetTransform().Rotation()) * fl.GetTransform().Rotation();
    // The body's heading has been taken out, so only the wheel's own turn is left. The right axis
    // is used because spinning about it leaves it in place, and the angle measured is then
    // steering alone.
    const Vec3 frontAxle = relative * engine::kRight;
    // A right turn by an angle a takes the right axis to (cos a, 0, -sin a), hence the minus sign
    // on z.
    EXPECT_NEAR(glm::degrees(std::atan2(-frontAxle.z, frontAxle.x)), car.maxSteeringAngle, 0.5f);
    const Vec3 rearAxle = glm::inverse(body->GetTransform().Rotation()) *
                          rl.GetTransform().Rotation() * engine::kRight;
    EXPECT_NEAR(rearAxle.z, 0.0f, 1e-4f);
}

// Whoever sits at the wheel alone drives, asked once per step; a second source on the same
// object, added later, drives nothing until it is handed the wheel, and then the first one is
// not asked again. A source put out of action leaves the vehicle without input.
TEST_F(VehicleMotorTest, OnlyTheSourceAtTheWheelDrivesAndOneCallHandsItOver) {
    Floor(8);
    VehicleMotor& car = Vehicle({0.0f, kRadius, -8.0f});
    auto* own = car.GetGameObject().GetComponent<HeldDrive>();
    auto* other = car.GetGameObject().AddComponent<HeldDrive>();
    // The two inputs differ in both values, so InputUsed() shows whose was taken.
    own->input = {1.0f, 0.0f};
    other->input = {0.5f, -1.0f};
    Steps(5);
    EXPECT_EQ(car.Driver(), own);
    EXPECT_EQ(own->asked, 5);
    EXPECT_EQ(other->asked, 0);
    EXPECT_EQ(car.InputUsed(), own->input);

    car.SetDriver(other);
    // The first source stays at 5 calls while the second gets all 3.
    Steps(3);
    EXPECT_EQ(own->asked, 5);
    EXPECT_EQ(other->asked, 3);
    EXPECT_EQ(car.InputUsed(), other->input);

    other->SetEnabled(false);
    Steps(1);
    EXPECT_EQ(other->asked, 3);
    // A disabled driver is not asked, and its last input is not kept either: the motor falls back
    // to the default.
    EXPECT_EQ(car.InputUsed(), DriveInput{});
    engine.DestroyImmediate(*other);
    Steps(1);
    // After the source is destroyed the motor reports no driver instead of holding on to the old
    // pointer, and it does not fall back to the first source, which is still on the car.
    EXPECT_EQ(car.Driver(), nullptr);
    EXPECT_EQ(car.InputUsed(), DriveInput{});
}

}  // namespace
}  // namespace hexfall::test
