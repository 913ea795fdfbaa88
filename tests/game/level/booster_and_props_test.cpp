/*
 * Runs small scenes step by step to check booster pickups and the little components that emit,
 * remove, turn or stretch objects. The scenes are built by hand, advanced with Steps and then
 * inspected, so the number of steps is part of each expectation. Objects that may be removed are
 * watched through a Ref, which turns false once the object is gone.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/physics/box_collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/particle_system.hpp"
#include "game/level/booster.hpp"
#include "game/level/character.hpp"
#include "game/level/effect_props.hpp"
#include "game/level/motion_props.hpp"
#include "tests/game/level/character_fixture.hpp"

namespace hexfall::test {
namespace {

using vinto::game::Level::Character;

struct BoosterCase {
    const char* name;
    const char* tag;
    bool punch;
    bool jump;
};

// GoogleTest finds this overload through the argument's type and prints the name instead of the
// raw bytes of the struct.
void PrintTo(const BoosterCase& c, std::ostream* os) {
    *os << c.name;
}

class BoosterTest : public CharacterFixture, public ::testing::WithParamInterface<BoosterCase> {};

TEST_P(BoosterTest, TheFirstCharacterThroughTakesIt) {
    const BoosterCase& c = GetParam();
    Floor(5);
    engine::Object& booster =
        engine->Instantiate(*engine->GetResources().LoadTemplate("Prefabs/Boosters/JumpBooster"));
    // The prefab is the same in all cases; the tag alone decides which boost is given.
    booster.tag = c.tag;
    booster.GetTransform().SetPosition({0.0f, 10.0f, 1.5f});
    // Both start on the line through the booster at z 1.5, this one three units ahead of the
    // other, so it arrives first.
    Character& first = Spawn("UserCharacter", {0.0f, 10.0f + kRadius, -3.0f}, true);
    Character& second = Spawn("UserCharacter", {0.0f, 10.0f + kRadius, -6.0f}, true);
    Steps(90);  // both drive straight on through the booster's spot
    // Makes sure the second character really got past the booster; otherwise its missing boosts
    // would prove nothing.
    ASSERT_GT(second.GetTransform().Position().z, 2.5f);
    EXPECT_EQ(first.PunchBoost(), c.punch);
    EXPECT_EQ(first.JumpBoost(), c.jump);
    EXPECT_EQ(first.jumpSpeed, c.jump ? 4.0f : 8.0f);
    EXPECT_FALSE(second.PunchBoost());
    EXPECT_FALSE(second.JumpBoost());
    // A booster that gave something is switched off, while one with an unknown tag stays active.
    EXPECT_EQ(booster.ActiveSelf(), !c.punch && !c.jump);
}

// The last argument turns each case name into part of the test name, so the names must be unique
// and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Tags, BoosterTest,
                         ::testing::Values(BoosterCase{"Jump", "JumpBooster", false, true},
                                           BoosterCase{"Punch", "PunchBooster", true, false},
                                           BoosterCase{"NeitherTag", "Untagged", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class PropsTest : public CharacterFixture {
  protected:
    // Without gravity the body keeps the given velocity from step to step, which the exact values
    // below need.
    engine::physics::Rigidbody& MovingBody(engine::Vec3 velocity) {
        engine::Object& object = engine->CreateObject("Body");
        object.GetTransform().SetPosition({50.0f, 50.0f, 50.0f});
        object.AddComponent<engine::physics::BoxCollider>();
        auto* body = object.AddComponent<engine::physics::Rigidbody>();
        body->SetUseGravity(false);
        body->SetVelocity(velocity);
        return *body;
    }
};

// perFrame is the height change applied before each step; a negative value moves the object down.
struct RiseCase {
    const char* name;
    float perFrame;
    bool emits;
};

void PrintTo(const RiseCase& c, std::ostream* os) {
    *os << c.name;
}

class EnableOnMoveUpTest : public PropsTest, public ::testing::WithParamInterface<RiseCase> {};

TEST_P(EnableOnMoveUpTest, EmitsOnlyInFramesThatRiseMoreThanOneCentimetre) {
    const RiseCase& c = GetParam();
    engine::Object& object = engine->CreateObject("Bubbles");
    auto* particles = object.AddComponent<engine::render::ParticleSystem>();
    particles->playOnAwake = false;
    // One particle per emission and a lifetime of 10 seconds mean that none dies during the loop,
    // so the particle count equals the number of emitting frames.
    particles->count = 1;
    particles->lifetime = {10.0f, 10.0f};
    particles->Clear();  // it played once as it was added
    auto* emitter = object.AddComponent<vinto::game::Level::EnableOnMoveUp>();
    Steps(1);
    for (int i = 1; i <= 10; ++i) {
        object.GetTransform().Translate({0.0f, c.perFrame, 0.0f});
        Steps(1);
        // Checked in each frame, because emission depends on the rise since the last one and not
        // on the total: ten rises of 0.005 add up to 0.05 and still emit nothing.
        EXPECT_EQ(emitter->IsEmitting(), c.emits) << "frame " << i;
        EXPECT_EQ(particles->Particles().size(), c.emits ? static_cast<std::size_t>(i) : 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Rises, EnableOnMoveUpTest,
                         ::testing::Values(RiseCase{"HalfACentimetre", 0.005f, false},
                                           RiseCase{"TwoCentimetres", 0.02f, true},
                                           RiseCase{"Falling", -0.05f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PropsTest, OneShotEffectsPlayAndRemoveThemselves) {
    engine::Object& effect = engine->CreateObject("Effect");
    auto* particles = effect.AddComponent<engine::render::ParticleSystem>();
    particles->playOnAwake = false;
    particles->lifetime = {0.2f, 0.4f};
    particles->Clear();
    effect.AddComponent<vinto::game::Level::EffectController>();
    // The plain reference must not be used once the object is gone, so its removal is read from
    // this handle.
    const engine::Ref<engine::Object> handle(&effect);
    Steps(1);
    EXPECT_TRUE(particles->IsAlive());
    // A step is about 0.02 seconds. After 19 steps the longest lifetime of 0.4 seconds is not
    // quite over, and the 3 further steps go past it.
    Steps(18);
    EXPECT_TRUE(handle);
    Steps(3);
    EXPECT_FALSE(handle);

    engine::Object& timed = engine->CreateObject("Timed");
    timed.AddComponent<vinto::game::Level::DestroyOnDelay>()->Delay = 0.5f;
    const engine::Ref<engine::Object> timedHandle(&timed);
    // Likewise, 24 steps fall just short of the delay of 0.5 seconds and 27 exceed it.
    Steps(24);
    EXPECT_TRUE(timedHandle);
    Steps(3);
    EXPECT_FALSE(timedHandle);
}

TEST_F(PropsTest, RotationAndVelocityProps) {
    engine::Object& parent = engine->CreateObject("Parent");
    // The turned parent would pass its 40 degrees on to the child, so an upright child shows that
    // the component cancels them.
    parent.GetTransform().SetRotation(engine::AngleAxis(40.0f, engine::kUp));
    engine::Object& upright = engine->CreateObject("Upright", &parent.GetTransform());
    upright.AddComponent<vinto::game::Level::ForceRotationIdentity>();

    auto& body = MovingBody({3.0f, 0.0f, 0.0f});
    engine::Object& arrow = engine->CreateObject("Arrow");
    // Starts at an angle other than the expected one, so the result must come from the velocity.
    arrow.GetTransform().SetEulerAngles({0.0f, 0.0f, 10.0f});
    auto* look = arrow.AddComponent<vinto::game::Level::LookAlongVelocity>();
    look->rigidbody = &body;
    engine::Object& blob = engine->CreateObject("Blob");
    auto* stretch = blob.AddComponent<vinto::game::Level::ScaleByVelocity>();
    stretch->rigidbody = &body;
    Steps(2);

    const engine::Quat world = upright.GetTransform().Rotation();
    // A quaternion and its negative are the same rotation, so w may be 1 or -1 when there is none.
    EXPECT_NEAR(std::abs(world.w), 1.0f, 1e-5f);
    // From (0, 1) to (1, 0) is a quarter turn clockwise: -90, i.e. 270 degrees.
    EXPECT_NEAR(arrow.GetTransform().EulerAngles().z, 270.0f, 1e-3f);
    // speed 3 × strength 1 + bias 1 along y; |(1, 1)| / 4 across.
    const engine::Vec3 scale = blob.GetTransform().LocalScale();
    EXPECT_NEAR(scale.y, 4.0f, 1e-4f);
    EXPECT_NEAR(scale.x, std::sqrt(2.0f) / 4.0f, 1e-4f);
    EXPECT_EQ(scale.z, 1.0f);

    body.SetVelocity(engine::Vec3(0.0f));
    // Switching the axis as well makes the next check sharper: a scale recomputed at speed 0 would
    // no longer have 4 along y.
    stretch->axis = vinto::game::Level::ScaleByVelocity::Axis::X;
    Steps(2);
    EXPECT_NEAR(blob.GetTransform().LocalScale().y, 4.0f, 1e-4f);  // at rest: left alone
    EXPECT_NEAR(arrow.GetTransform().EulerAngles().z, 270.0f, 1e-3f);
}

TEST_F(PropsTest, ClickingTheColliderRemovesTheObject) {
    Camera({0.0f, 0.0f, 0.0f});
    engine::Object& target = engine->CreateObject("Balloon");
    target.AddComponent<engine::physics::BoxCollider>()->SetSize(engine::Vec3(2.0f));
    target.AddComponent<vinto::game::Level::DestroyOnClick>();
    const engine::Ref<engine::Object> handle(&target);
    Steps(1);
    const auto* camera = engine::render::Camera::Main(*engine);
    // Takes the click position from the camera, so the test does not depend on the size of the
    // screen.
    const engine::Vec3 onScreen = camera->WorldToScreenPoint({0.0f, 0.0f, 0.0f});
    engine::Input& input = engine->GetInput();
    input.pointerPressed = input.pointerHeld = true;
    // A press that misses the collider comes first, to show that pressing alone does not remove
    // the object.
    input.pointerPosition = {onScreen.x + 300.0f, onScreen.y};  // beside it
    Steps(1);
    EXPECT_TRUE(handle);
    // The press is set again for the second click, this time with the pointer on the object.
    input.pointerPressed = input.pointerHeld = true;
    input.pointerPosition = {onScreen.x, onScreen.y};
    Steps(1);
    EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace hexfall::test
