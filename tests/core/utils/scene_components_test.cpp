/*
 * Runs three rotation components in one engine over the same 61 ticks: one spins at a steady rate,
 * one faces the way the main camera looks, one keeps its world rotation while its parent turns.
 * The parent is turned just before the last tick, so that single tick must make up for it.
 */
#include <gtest/gtest.h>

#include "core/utils/scene_components.hpp"
#include "engine/core/engine.hpp"

namespace hexfall::test {
namespace {

using namespace vinto::core::Utils;

TEST(SceneComponents, RotatorBillboardAndLockRotation) {
    engine::Engine e;
    auto* rotator = e.CreateObject("Spinner").AddComponent<Rotator>();
    rotator->Rotation = {0, 90, 0};
    rotator->Time = 2;  // 90 degrees every 2 seconds

    auto& camera = e.CreateObject("Camera");
    camera.tag = "MainCamera";
    camera.GetTransform().SetRotation(engine::QuatFromEuler({20, 30, 0}));
    auto* billboard = e.CreateObject("Name").AddComponent<Billboard>();

    auto& parent = e.CreateObject("Parent");
    parent.GetTransform().SetLocalRotation(engine::QuatFromEuler({0, 45, 0}));
    auto& locked = e.CreateObject("Locked", &parent.GetTransform());
    locked.AddComponent<LockRotation>();

    for (int i = 0; i < 60; ++i)
        e.Tick(1.0f / 60.0f);  // one second
    parent.GetTransform().SetLocalRotation(engine::QuatFromEuler({0, 120, 0}));
    e.Tick(1.0f / 60.0f);

    // The spinner turns 90 / 2 = 45 degrees a second; the 61st tick adds 45 / 60 = 0.75.
    EXPECT_NEAR(rotator->GetTransform().EulerAngles().y, 45.0f + 0.75f, 0.1f);
    const engine::Vec3 facing = billboard->GetTransform().Forward();
    const engine::Vec3 view = camera.GetTransform().Forward();
    EXPECT_NEAR(glm::dot(facing, view), 1.0f, 1e-4);
    EXPECT_NEAR(locked.GetTransform().EulerAngles().y, 45.0f, 1e-3);
}

}  // namespace
}  // namespace hexfall::test
