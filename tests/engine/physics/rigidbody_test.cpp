// Rigid bodies: the four force modes, gravity per body, teleports, deactivation, kinematic
// pushing, waking when the ground goes, bodies in touch sleeping and waking together, and the
// fields files give them.
#include <fstream>

#include "app/component_registration.hpp"
#include "engine/core/asset_error.hpp"
#include "tests/engine/physics/physics_fixture.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {
namespace {

using engine::Vec3;
using engine::physics::ForceMode;
using engine::physics::Rigidbody;
using engine::physics::RigidbodyConstraints;

// Bodies made through Floating have no gravity, so a change in their velocity comes from the
// force, push or collision the test itself sets up.
class RigidbodyTest : public PhysicsTest {
  public:
    Rigidbody& Floating(Vec3 at, float mass = 1.0f) {
        Rigidbody& body = Sphere(at);
        body.SetUseGravity(false);
        body.SetMass(mass);
        return body;
    }
};

TEST_F(RigidbodyTest, ForceModesChangeTheVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        RigidbodyConstraints constraints;
        float expected;  // Δv.x of a 2 kg body after one 0.02 s step under 10 along x
    };
    // With mass 2 and a step of 0.02 s, a push of 10 gives 10 / 2 * 0.02 = 0.1 as a Force, 0.2 as
    // an Acceleration (mass ignored), 5 as an Impulse (step length ignored) and 10 as a
    // VelocityChange (both ignored). The last two rows freeze x, through the single axis and
    // through the combined flag, and must give 0.
    const Case cases[] = {
        {ForceMode::Force, RigidbodyConstraints::None, 10.0f / 2 * kStep},
        {ForceMode::Acceleration, RigidbodyConstraints::None, 10.0f * kStep},
        {ForceMode::Impulse, RigidbodyConstraints::None, 10.0f / 2},
        {ForceMode::VelocityChange, RigidbodyConstraints::None, 10.0f},
        {ForceMode::Impulse, RigidbodyConstraints::FreezePositionX, 0.0f},
        {ForceMode::VelocityChange, RigidbodyConstraints::FreezePosition, 0.0f},
    };
    std::vector<Rigidbody*> bodies;
    float z = 0;
    for (const Case& c : cases) {
        // z grows before it is used, so the bodies sit at z = 5, 10, up to 30, on separate lines
        // along x where they cannot push each other.
        Rigidbody& body = Floating(Vec3(0, 0, z += 5), 2.0f);
        body.SetConstraints(c.constraints);
        bodies.push_back(&body);
    }
    Steps(1);
    // Bodies were pushed in the order of the cases, so one index picks both the body and its force
    // mode.
    for (std::size_t i = 0; i < bodies.size(); ++i)
        bodies[i]->AddForce(Vec3(10, 0, 0), cases[i].mode);
    Steps(1);
    for (std::size_t i = 0; i < bodies.size(); ++i)
        EXPECT_NEAR(bodies[i]->Velocity().x, cases[i].expected, 1e-4f) << "case " << i;
    Steps(1);  // continuous forces last one step; impulses are not repeated
    for (std::size_t i = 0; i < bodies.size(); ++i)
        EXPECT_NEAR(bodies[i]->Velocity().x, cases[i].expected, 1e-4f) << "case " << i;
}

/// Pulls its body down with half the world's gravity, as the jump booster does.
class HalfGravity : public engine::Component {
  public:
    // A Force is divided by the mass and lasts a single step, so it is scaled by the mass here and
    // applied again on each fixed update. For the 5 kg body that is 9.81 * 0.5 * 5 = 24.525
    // downwards, an acceleration of 4.905.
    void FixedUpdate() override {
        auto* body = GetGameObject().GetComponent<Rigidbody>();
        // Reading the gravity on each update, not once, lets this body follow the later SetGravity
        // call in the test.
        const Vec3 gravity = GetEngine().GetSubsystem<engine::physics::PhysicsWorld>().Gravity();
        body->AddForce(gravity * 0.5f * body->Mass(), ForceMode::Force);
    }
};

TEST_F(RigidbodyTest, GravityIsTheWorldsUnlessTheBodyOptsOut) {
    // The masses differ (3, 1 and 5) while the expected speeds do not depend on them, so a missing
    // or doubled mass factor would show.
    Rigidbody& falling = Sphere(Vec3(0, 100, 0));
    falling.SetMass(3);
    Rigidbody& floating = Floating(Vec3(10, 100, 0));
    Rigidbody& half = Floating(Vec3(20, 100, 0), 5.0f);
    half.GetGameObject().AddComponent<HalfGravity>();
    Steps(50);  // one second
    EXPECT_NEAR(falling.Velocity().y, -9.81f, 0.01f);
    EXPECT_EQ(floating.Velocity(), Vec3(0));
    EXPECT_NEAR(half.Velocity().y, -4.905f, 0.01f);
    world.SetGravity(Vec3(0, -20, 0));
    // Speeds add up over the seconds: -9.81 - 20 = -29.81 for the falling body and -4.905 - 10 =
    // -14.905 for the half one.
    Steps(50);
    EXPECT_NEAR(falling.Velocity().y, -29.81f, 0.01f);
    EXPECT_NEAR(half.Velocity().y, -14.905f, 0.01f);
    EXPECT_EQ(floating.Velocity(), Vec3(0));
    // This body is still at rest, so one second under the changed gravity must give exactly -20.
    // The old value would give -9.81.
    floating.SetUseGravity(true);
    Steps(50);
    EXPECT_NEAR(floating.Velocity().y, -20.0f, 0.01f);
}

TEST_F(RigidbodyTest, TransformWritesTeleportAndDeactivationPausesTheBody) {
    Rigidbody& body = Floating(Vec3(0, 0, 0));
    body.SetVelocity(Vec3(1, 0, 0));
    Steps(10);
    EXPECT_NEAR(body.GetTransform().Position().x, 0.2f, 1e-4f);
    // Moving the transform must relocate the body without touching its velocity: one step later it
    // is at 5 + 1 * 0.02 = 5.02, still moving at 1.
    body.GetTransform().SetPosition(Vec3(5, 0, 0));
    Steps(1);
    EXPECT_NEAR(body.GetTransform().Position().x, 5.02f, 1e-4f);
    EXPECT_NEAR(body.Velocity().x, 1.0f, 1e-4f);

    const int before = world.ObjectCount();
    // An inactive body leaves the world, which lowers the object count by one, and its position
    // stays put for the ten steps.
    body.GetGameObject().SetActive(false);
    Steps(10);
    EXPECT_EQ(world.ObjectCount(), before - 1);
    EXPECT_NEAR(body.GetTransform().Position().x, 5.02f, 1e-4f);
    // The velocity must survive the pause: ten more steps at 1 m/s add 0.2, giving 5.22. A body
    // that came back at rest would stay at 5.02.
    body.GetGameObject().SetActive(true);
    Steps(10);
    EXPECT_EQ(world.ObjectCount(), before);
    EXPECT_NEAR(body.GetTransform().Position().x, 5.22f, 1e-4f);
}

TEST_F(RigidbodyTest, AKinematicBodyTravelsToItsTargetsAndPushes) {
    engine::Object& floor = engine.CreateObject("Floor");
    floor.AddComponent<engine::physics::BoxCollider>()->SetSize(Vec3(40, 1, 40));
    Rigidbody& ball = Sphere(Vec3(0, 1, 0));
    engine::Object& pusher = engine.CreateObject("Pusher");
    // The pusher starts at the ball's height and two metres to its left, so its path to x = 1 runs
    // through the ball's place.
    pusher.GetTransform().SetPosition(Vec3(-2, 1, 0));
    pusher.AddComponent<engine::physics::BoxCollider>();
    Rigidbody& kinematic = *pusher.AddComponent<Rigidbody>();
    kinematic.SetIsKinematic(true);
    Steps(10);
    // Each step gets a fresh target 0.05 further on, from -1.95 to 1.0. The body's reported
    // velocity follows from that travel: 0.05 / 0.02 = 2.5 m/s.
    for (int i = 1; i <= 60; ++i) {
        kinematic.MovePosition(Vec3(-2 + 0.05f * static_cast<float>(i), 1, 0));
        Steps(1);
    }
    EXPECT_NEAR(pusher.GetTransform().Position().x, 1.0f, 1e-4f);
    EXPECT_GT(ball.Position().x, 1.4f);  // shoved ahead of the pusher's face
    EXPECT_NEAR(kinematic.Velocity().x, 2.5f, 1e-3f);
}

TEST_F(RigidbodyTest, ABodyAsleepOnATileFallsWhenTheTileGoes) {
    engine::Object& tile = Tile(Vec3(0, 0, 0));
    Rigidbody& body = Sphere(Vec3(0, 0.5f, 0));
    // A second tile and sphere 6 m away act as the control: removing the first tile must not
    // disturb them.
    Tile(Vec3(6, 0, 0));
    Rigidbody& elsewhere = Sphere(Vec3(6, 0.5f, 0));
    Steps(200);
    // Both must really be asleep first, or the checks below would pass or fail without saying
    // anything about waking.
    ASSERT_TRUE(body.IsSleeping() && elsewhere.IsSleeping());
    engine.Destroy(tile);
    // Twenty steps are 0.4 s, in which free fall covers about 0.8 m, enough to take the centre
    // from 0.5 to below zero.
    Steps(20);
    EXPECT_LT(body.Position().y, 0.0f);
    EXPECT_TRUE(elsewhere.IsSleeping()) << "only what was near the tile wakes";
}

TEST_F(RigidbodyTest, BodiesInTouchSleepAndWakeTogetherWhateverTheWorldsOrder) {
    // Statics among the bodies, and bodies leaving, turning kinematic and back, all reorder the
    // world's objects: the islands must still be made of the bodies that touch.
    engine::Object& floor = engine.CreateObject("Floor");
    floor.GetTransform().SetPosition(Vec3(0, -0.5f, 0));
    floor.AddComponent<engine::physics::BoxCollider>()->SetSize(Vec3(40, 1, 40));
    Rigidbody& early = Sphere(Vec3(-10, 0.5f, 0));
    Tile(Vec3(-5, 0, 5));
    Rigidbody& a = Sphere(Vec3(0, 0.5f, 0));
    Tile(Vec3(5, 0, 5));
    Rigidbody& b = Sphere(Vec3(1, 0.5f, 0));
    Rigidbody& alone = Sphere(Vec3(10, 0.5f, 0));
    // Runs the same check at each stage: waking the distant body must leave the pair asleep, and
    // waking one of the pair must wake the other within a step. A failed ASSERT leaves only this
    // lambda, so later stages still run.
    auto expectTogether = [&](const char* when) {
        Steps(300);
        ASSERT_TRUE(a.IsSleeping() && b.IsSleeping() && alone.IsSleeping()) << when;
        alone.WakeUp();
        Steps(1);
        EXPECT_TRUE(a.IsSleeping() && b.IsSleeping()) << when << ": woken by a body apart";
        // The distant body was just woken and needs time to fall asleep again, since it is
        // expected to be asleep after the pair wakes.
        Steps(300);
        a.WakeUp();
        Steps(1);
        EXPECT_FALSE(b.IsSleeping()) << when << ": asleep beside a body awake";
        EXPECT_TRUE(alone.IsSleeping()) << when;
    };
    expectTogether("at first");
    // The lambda does not use this body, so it can run again once the object is gone.
    engine.Destroy(early.GetGameObject());
    expectTogether("after a body left");
    // A few steps as a kinematic body let the change take effect before it is undone. Afterwards
    // the body must share its sleep with its neighbour again.
    b.SetIsKinematic(true);
    Steps(5);
    b.SetIsKinematic(false);
    expectTogether("after a body was kinematic");
}

TEST(PhysicsFilesTest, ComponentsReadTheirFields) {
    // Declared before the engine, so it is destroyed after it and the directory object outlives
    // its reader.
    TempDir assets;
    std::filesystem::create_directories(assets.Path() / "Resources" / "Prefabs");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the engine loads it.
    std::ofstream(assets.Path() / "Resources" / "Prefabs" / "Ball.json") << R"({
        "name": "Ball", "layer": 9,
        "components": [
            {"type": "SphereCollider", "radius": 0.25, "friction": 0.1, "center": [0, 0.25, 0]},
            {"type": "HexPrismCollider", "isTrigger": true, "radius": 0.9, "height": 0.3},
            {"type": "Rigidbody", "mass": 3, "useGravity": false, "drag": 0.5,
             "constraints": ["FreezeRotationX", "FreezeRotationZ"]}
        ]})";
    std::ofstream(assets.Path() / "Resources" / "Prefabs" / "Bad.json") << R"({
        "name": "Bad", "components": [{"type": "Rigidbody", "constraints": ["FreezeTime"]}]})";
    engine::EngineConfig config;
    config.assetDir = assets.Path();
    engine::Engine engine(config);
    // The files name their components by type, so the types are registered before the first
    // Instantiate.
    RegisterComponents(engine.GetComponentTypes());

    engine::Object& ball = engine.Instantiate(*engine.GetResources().LoadTemplate("Prefabs/Ball"));
    const auto* sphere = ball.GetComponent<engine::physics::SphereCollider>();
    // Exact comparison holds because each value should be stored as read, with no arithmetic in
    // between.
    EXPECT_EQ(sphere->Radius(), 0.25f);
    EXPECT_EQ(sphere->Friction(), 0.1f);
    EXPECT_EQ(sphere->Center(), Vec3(0, 0.25f, 0));
    const auto* prism = ball.GetComponent<engine::physics::HexPrismCollider>();
    EXPECT_TRUE(prism->IsTrigger());
    EXPECT_EQ(prism->Height(), 0.3f);
    const auto* body = ball.GetComponent<Rigidbody>();
    EXPECT_EQ(body->Mass(), 3.0f);
    EXPECT_FALSE(body->UseGravity());
    EXPECT_EQ(body->Drag(), 0.5f);
    // The names in the file's list must combine into one set of flags, with no other flag added.
    EXPECT_EQ(body->Constraints(),
              RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
    EXPECT_EQ(&prism->AttachedRigidbody()->GetGameObject(), &ball);

    // Loading and instantiating both sit inside the try, so the error may come from either.
    // Reaching ADD_FAILURE means neither threw, and the field must name both the component and its
    // key.
    try {
        engine.Instantiate(*engine.GetResources().LoadTemplate("Prefabs/Bad"));
        ADD_FAILURE() << "an unknown constraint was accepted";
    } catch (const engine::AssetError& e) {
        EXPECT_EQ(e.field, "Rigidbody.constraints");
    }
}

}  // namespace
}  // namespace hexfall::test
