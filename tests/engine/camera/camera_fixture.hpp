#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/camera/camera_brain.hpp"
#include "engine/camera/virtual_camera.hpp"
#include "engine/core/engine.hpp"

namespace hexfall::test {

/// An engine with a main camera carrying a brain; virtual cameras are added per test.
class CameraTest : public ::testing::Test {
  protected:
    CameraTest() : engine(std::make_unique<engine::Engine>()) {
        engine::Object& main = engine->CreateObject("Main Camera");
        main.tag = "MainCamera";
        brain = main.AddComponent<engine::camera::CameraBrain>();
    }

    /// A virtual camera standing at `position` (no targets, so it stays there).
    engine::camera::VirtualCamera& AddCamera(const std::string& name, int priority,
                                             engine::Vec3 position = engine::Vec3(0.0f)) {
        engine::Object& object = engine->CreateObject(name);
        object.GetTransform().SetPosition(position);
        auto* camera = object.AddComponent<engine::camera::VirtualCamera>();
        camera->Priority = priority;
        return *camera;
    }

    void Frame(float dt = 0.1f) { engine->Tick(dt); }
    [[nodiscard]] engine::Vec3 MainPosition() const { return brain->GetTransform().Position(); }
    [[nodiscard]] std::string LiveName() const {
        auto* live = brain->ActiveVirtualCamera();
        return live ? live->GetGameObject().name : "none";
    }

    std::unique_ptr<engine::Engine> engine;
    engine::camera::CameraBrain* brain = nullptr;
};

}  // namespace hexfall::test
