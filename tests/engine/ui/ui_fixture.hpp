/*
 * Gives UI tests a base class that builds an engine, puts canvases and elements into it and plays
 * input one frame at a time. Element helpers build on one another: the image and button helpers
 * start from a plain element whose parent is a canvas or another element. Input helpers write raw
 * state into the engine's input and then run a frame, so each call has taken effect when it
 * returns.
 */
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {

/// A headless engine with a 1080 × 1920 screen (canvas scale 1 with the default reference
/// resolution), helpers to build UI and to drive the pointer and keyboard frame by frame.
class UiTest : public ::testing::Test {
  protected:
    UiTest() : engine(Config()) {
        engine.GetScreen().width = 1080;
        engine.GetScreen().height = 1920;
        engine.GetScreen().safeArea = {0, 0, 1080, 1920};
    }

    // Static because it runs in the constructor's initialiser list, before the engine member
    // exists.
    static engine::EngineConfig Config() {
        engine::EngineConfig config;
        config.assetDir = AssetDir();
        return config;
    }

    engine::ui::UiSystem& Ui() { return engine.GetSubsystem<engine::ui::UiSystem>(); }
    engine::Input& In() { return engine.GetInput(); }

    /// A root canvas object with a full-screen RectTransform.
    engine::Object& MakeCanvas(const std::string& name, int sortingOrder = 0) {
        engine::Object& object = engine.CreateObject(name);
        object.AddComponent<engine::ui::RectTransform>();
        auto* canvas = object.AddComponent<engine::ui::Canvas>();
        canvas->sortingOrder = sortingOrder;
        return object;
    }

    /// An element with a RectTransform covering `rect` of its parent's rectangle (bottom-left
    /// anchored, canvas units).
    engine::Object& MakeElement(engine::Object& parent, const std::string& name,
                                engine::Rect rect) {
        engine::Object& object = engine.CreateObject(name, &parent.GetTransform());
        auto* t = object.AddComponent<engine::ui::RectTransform>();
        // With both anchors and the pivot in the parent's bottom-left corner, the anchored
        // position is the offset from that corner and the size delta is the whole size.
        t->anchorMin = t->anchorMax = t->pivot = engine::Vec2(0.0f);
        t->anchoredPosition = {rect.x, rect.y};
        t->sizeDelta = {rect.width, rect.height};
        return object;
    }

    engine::ui::Image& MakeImage(engine::Object& parent, const std::string& name,
                                 engine::Rect rect) {
        return *MakeElement(parent, name, rect).AddComponent<engine::ui::Image>();
    }

    /// A button with an image; counts its clicks into `clicks`.
    engine::ui::Button& MakeButton(engine::Object& parent, const std::string& name,
                                   engine::Rect rect, int* clicks = nullptr) {
        engine::Object& object = MakeElement(parent, name, rect);
        object.AddComponent<engine::ui::Image>();
        auto* button = object.AddComponent<engine::ui::Button>();
        // The lambda keeps the raw pointer, so the counter must live as long as clicks can arrive.
        if (clicks)
            button->onClick.Subscribe([clicks] { ++*clicks; });
        return *button;
    }

    // Pointer and keyboard -----------------------------------------------------------------
    void Frame() {
        // The tick has to come before BeginFrame. The helpers set pressed, released and text input
        // but do not reset them, so they rely on this call to end them after one tick.
        engine.Tick(1.0f / 60.0f);
        In().BeginFrame();  // what the window layer does before polling the next frame
    }
    void Move(engine::Vec2 p) {
        In().pointerPresent = true;
        In().pointerPosition = p;
        Frame();
    }
    void Press(engine::Vec2 p) {
        In().pointerPresent = true;
        In().pointerPosition = p;
        // Held stays set after this frame, so later Move calls act as a drag until Release.
        In().pointerPressed = In().pointerHeld = true;
        Frame();
    }
    void Release(engine::Vec2 p) {
        In().pointerPosition = p;
        In().pointerHeld = false;
        In().pointerReleased = true;
        Frame();
    }
    void Click(engine::Vec2 p) {
        Press(p);
        Release(p);
    }
    void Drag(engine::Vec2 from, engine::Vec2 to, int steps = 4) {
        Press(from);
        // From (0, 0) to (100, 0) in 4 steps, the pointer visits 25, 50, 75 and 100, then Release
        // repeats the end point: six frames in total.
        for (int i = 1; i <= steps; ++i)
            Move(from + (to - from) * (static_cast<float>(i) / steps));
        Release(to);
    }
    void Type(const std::string& utf8) {
        In().textInput = utf8;
        Frame();
    }
    void Key(engine::Key key, bool ctrl = false) {
        // The key goes up after the frame without a further tick, so the engine meets the released
        // state in the next Frame.
        In().pressed[static_cast<int>(key)] = true;
        In().held[static_cast<int>(key)] = true;
        if (ctrl)
            In().held[static_cast<int>(engine::Key::LeftCtrl)] = true;
        Frame();
        In().held[static_cast<int>(key)] = false;
        In().held[static_cast<int>(engine::Key::LeftCtrl)] = false;
    }

    engine::Engine engine;
};

}  // namespace hexfall::test
