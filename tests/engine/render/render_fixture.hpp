/*
 * Gives render tests a ready engine and small builders for the scene around it. Each test gets its
 * own fixture object, so engine, renderer and meshes start fresh. AddCamera and AddMesh create
 * objects in the engine and return references to the components on them. The window is left out
 * until a test asks for it, so tests that don't draw need no display.
 */
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/primitives.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/window.hpp"

namespace hexfall::test {

/// A headless engine on the game's assets with a renderer, and helpers to place a camera and
/// simple meshes.
class RenderTest : public ::testing::Test {
  protected:
    RenderTest() : engine(Config()), renderer(engine.GetSubsystem<engine::render::Renderer>()) {}

    static engine::EngineConfig Config() {
        engine::EngineConfig config;
        // Unset and empty both fall back to ../assets, which is relative to the working directory
        // of the test run.
        const char* assets = std::getenv("HEXFALL_ASSET_DIR");
        config.assetDir = assets && *assets ? assets : "../assets";
        return config;
    }

    engine::render::Camera& AddCamera(engine::Vec3 position, engine::Vec3 target,
                                      const std::string& name = "Main Camera") {
        engine::Object& o = engine.CreateObject(name);
        o.GetTransform().SetPosition(position);
        // The position comes first because the aim is taken from where the camera stands.
        o.GetTransform().LookAt(target);
        return *o.AddComponent<engine::render::Camera>();
    }

    /// A hidden 320×180 window without vsync, for the tests that draw; nullptr (the caller
    /// skips) when there is no display.
    engine::render::Window* OpenSmallWindow() {
        // Asked before anything is built, so without a display no window subsystem is added to the
        // engine.
        if (!engine::render::Window::DisplayAvailable())
            return nullptr;
        engine::render::WindowSettings settings;
        settings.width = 320;
        settings.height = 180;
        settings.hidden = true;
        settings.vsync = false;
        return &engine.AddSubsystem(std::make_unique<engine::render::Window>(engine, settings));
    }

    /// A material of one flat colour, unlit, so that a pixel shows exactly that colour.
    static std::shared_ptr<engine::render::Material> Unlit(engine::Color color) {
        auto material = std::make_shared<engine::render::Material>();
        material->color = color;
        material->shading = engine::render::Shading::Unlit;
        return material;
    }

    engine::render::MeshRenderer& AddMesh(
        engine::Vec3 position, const std::shared_ptr<engine::render::Mesh>& mesh,
        std::shared_ptr<engine::render::Material> material = nullptr,
        engine::Transform* parent = nullptr) {
        engine::Object& o = engine.CreateObject("Mesh", parent);
        o.GetTransform().SetPosition(position);
        o.AddComponent<engine::render::MeshFilter>()->SetSharedMesh(mesh);
        auto* r = o.AddComponent<engine::render::MeshRenderer>();
        r->SetSharedMaterial(std::move(material));
        return *r;
    }

    engine::render::MeshRenderer& AddBox(engine::Vec3 position,
                                         std::shared_ptr<engine::render::Material> m = nullptr) {
        return AddMesh(position, box, std::move(m));
    }

    // Must stay declared before renderer: members are built in this order, and renderer is bound
    // to a subsystem that lives in engine.
    engine::Engine engine;
    engine::render::Renderer& renderer;
    // Shared by every AddBox call of a test, so the boxes differ in position and material but use
    // one mesh.
    std::shared_ptr<engine::render::Mesh> box =
        std::make_shared<engine::render::Mesh>(engine::render::primitives::Box());
    std::shared_ptr<engine::render::Mesh> hex =
        std::make_shared<engine::render::Mesh>(engine::render::primitives::HexPrism());
};

}  // namespace hexfall::test
