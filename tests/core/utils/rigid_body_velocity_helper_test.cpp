// The velocity helper keeps what a body's velocity was before the latest physics step.
#include <gtest/gtest.h>

#include "core/utils/rigid_body_velocity_helper.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/sphere_collider.hpp"

namespace hexfall::test {
namespace {

using engine::Vec3;
using vinto::core::Utils::RigidBodyVelocityHelper;

TEST(RigidBodyVelocityHelperTest, RemembersTheImpactSpeedAfterTheFloorStoppedTheBody) {
    engine::Engine engine;
    engine.CreateObject("Floor").AddComponent<engine::physics::BoxCollider>()->SetSize(
        Vec3(10, 1, 10));
    engine::Object& ball = engine.CreateObject("Ball");
    ball.GetTransform().SetPosition(Vec3(0, 3, 0));
    ball.AddComponent<engine::physics::SphereCollider>();
    auto* body = ball.AddComponent<engine::physics::Rigidbody>();
    auto* helper = ball.AddComponent<RigidBodyVelocityHelper>();
    float previous = 0;
    // Runs until the step in which the fall is stopped: faster than 3 downwards before the tick,
    // slower than 0.5 after it. The limit of 100 ticks, 2 seconds, ends the loop if no such step
    // comes, and a ball still falling then fails the assertion below.
    for (int i = 0; i < 100 && !(body->Velocity().y > -0.5f && previous < -3.0f); ++i) {
        // Read before the tick, this is the velocity the step starts from, which the helper must
        // report once the step is over.
        previous = body->Velocity().y;
        engine.Tick(0.02f);
    }
    ASSERT_GT(body->Velocity().y, -0.5f);  // stopped by the floor in the last step...
    EXPECT_FLOAT_EQ(helper->PrevVelocity().y, previous);  // ...the helper still has the fall
}

TEST(RigidBodyVelocityHelperTest, FindsTheBodyAmongTheChildren) {
    engine::Engine engine;
    engine::Object& root = engine.CreateObject("Root");
    engine::Object& child = engine.CreateObject("Body", &root.GetTransform());
    child.AddComponent<engine::physics::SphereCollider>();
    auto* body = child.AddComponent<engine::physics::Rigidbody>();
    // Without gravity the step leaves the set velocity unchanged, so exact equality can be used.
    // The helper sits on the root, which has no body of its own.
    body->SetUseGravity(false);
    body->SetVelocity(Vec3(2, 0, 0));
    auto* helper = root.AddComponent<RigidBodyVelocityHelper>();
    engine.Tick(0.02f);
    EXPECT_EQ(helper->PrevVelocity(), Vec3(2, 0, 0));
}

}  // namespace
}  // namespace hexfall::test
