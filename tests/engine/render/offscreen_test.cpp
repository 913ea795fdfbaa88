#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>

#include "engine/core/scene_fader.hpp"
#include "engine/render/image.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/render_assets.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/render/water_surface.hpp"
#include "engine/render/window.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"
#include "tests/engine/render/render_fixture.hpp"

namespace hexfall::test {
namespace {

using engine::render::Window;

class OffscreenTest : public RenderTest {
  protected:
    void SetUp() override {
        window = OpenSmallWindow();
        if (!window)
            GTEST_SKIP() << "no display (run under xvfb-run to draw)";
    }

    /// RGBA of a pixel, rows counted from the top.
    static engine::Vec4 Pixel(const engine::render::Image& image, int x, int y) {
        // Pixels are four values each, row after row. In a frame 320 wide, pixel (160, 90) starts
        // at (90 * 320 + 160) * 4 = 115840. Nothing checks the range, so callers must keep x and y
        // inside the image.
        const std::size_t i = (static_cast<std::size_t>(y) * image.width + x) * 4;
        return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]};
    }

    // Not owned: the engine holds the window through the unique_ptr passed to AddSubsystem. It
    // stays null until SetUp gets past the display check.
    Window* window = nullptr;
};

TEST_F(OffscreenTest, DrawsTheMainCamerasViewInAHandfulOfCalls) {
    auto& camera = AddCamera({0, 0, -5}, {0, 0, 0});
    camera.backgroundColor = {0.0f, 0.0f, 1.0f, 1.0f};
    auto red = Unlit({1, 0, 0, 1});
    for (int i = 0; i < 200; ++i)
        AddBox({(i % 20 - 10) * 0.05f, (i / 20 - 5) * 0.05f, 0}, red);
    engine::Object& label = engine.CreateObject("Label");
    label.GetTransform().SetPosition({0, 1.2f, 0});
    label.AddComponent<engine::render::TextMesh>()->text = "Hexfall 六角";

    engine::render::Image captured;
    renderer.RequestCapture(32, 18, [&](engine::render::Image image) { captured = image; });
    engine.Tick(1.0f / 60.0f);
    const engine::render::Image frame = window->ReadPixels();
    ASSERT_EQ(frame.width, 320);
    ASSERT_EQ(frame.height, 180);
    const engine::Vec4 centre = Pixel(frame, 160, 90);
    EXPECT_GT(centre.r, 200.0f);
    EXPECT_LT(centre.b, 50.0f);
    const engine::Vec4 corner = Pixel(frame, 2, 2);
    EXPECT_LT(corner.r, 50.0f);
    EXPECT_GT(corner.b, 200.0f);
    // 200 boxes, one text page: the boxes are one instanced draw.
    EXPECT_LE(renderer.LastFrameStats().drawCalls, 3);
    EXPECT_EQ(renderer.LastFrameStats().instances, 200);
    ASSERT_EQ(captured.width, 32);
    EXPECT_GT(Pixel(captured, 16, 9).r, 200.0f);
}

// The boot's frames, drawn before the window is shown, make every draw a seen frame makes (so
// that the driver builds its code for them) but fill one pixel; a capture asked for in one
// still gets the whole view, and the first seen frame is whole.
TEST_F(OffscreenTest, UnseenFramesMakeEveryDrawAndLeaveCapturesAndTheNextFrameWhole) {
    AddCamera({0, 0, -5}, {0, 0, 0}).backgroundColor = {0.0f, 0.0f, 1.0f, 1.0f};
    auto red = Unlit({1, 0, 0, 1});
    AddBox({0, 0, 0}, red);
    engine.Tick(1.0f / 60.0f);
    const engine::render::FrameStats seen = renderer.LastFrameStats();

    renderer.SetFramesUnseen(true);
    engine.Tick(1.0f / 60.0f);
    EXPECT_EQ(renderer.LastFrameStats().drawCalls, seen.drawCalls);
    EXPECT_EQ(renderer.LastFrameStats().instances, seen.instances);

    engine::render::Image captured;
    renderer.RequestCapture(32, 18, [&](engine::render::Image image) { captured = image; });
    engine.Tick(1.0f / 60.0f);
    ASSERT_EQ(captured.width, 32);
    EXPECT_GT(Pixel(captured, 16, 9).r, 200.0f);
    EXPECT_GT(Pixel(captured, 1, 1).b, 200.0f);

    renderer.SetFramesUnseen(false);
    engine.Tick(1.0f / 60.0f);
    const engine::render::Image frame = window->ReadPixels();
    EXPECT_GT(Pixel(frame, 160, 90).r, 200.0f);
    EXPECT_GT(Pixel(frame, 300, 20).b, 200.0f);
}

TEST_F(OffscreenTest, EveryQualityLevelDrawsTheSameScene) {
    auto& camera = AddCamera({0, 0, -5}, {0, 0, 0});
    camera.backgroundColor = {0.0f, 0.0f, 1.0f, 1.0f};
    camera.depthTextureMode = engine::render::DepthTextureMode::Depth;
    auto green = Unlit({0, 1, 0, 1});
    AddBox({0, 0, 0}, green);
    for (int level = 0; level < static_cast<int>(renderer.Quality().Levels().size()); ++level) {
        renderer.Quality().SetLevel(level);
        engine.Tick(1.0f / 60.0f);
        const engine::render::Image frame = window->ReadPixels();
        const engine::Vec4 centre = Pixel(frame, 160, 90);
        EXPECT_GT(centre.g, 200.0f) << renderer.Quality().Current().name;
        EXPECT_GT(Pixel(frame, 2, 2).b, 200.0f) << renderer.Quality().Current().name;
    }
}

// A step to multisampling is prepared over many frames while the old setup is still shown, one
// pixel of the window at a time: no frame of it may show anything but the scene, and once it
// is taken the window shows the averaged samples (an edge between the box and the sky blends).
TEST_F(OffscreenTest, AStepToMultisamplingShowsTheSceneOnEveryFrameAndThenSmoothsEdges) {
    auto& camera = AddCamera({0, 0, -5}, {0, 0, 0});
    camera.backgroundColor = {0.0f, 0.0f, 1.0f, 1.0f};
    auto green = Unlit({0, 1, 0, 1});
    AddBox({0, 0, 0}, green).GetTransform().SetEulerAngles({0, 0, 20});
    auto& quality = renderer.Quality();
    // A row through the box, across its slanted sides.
    auto blendedPixels = [](const engine::render::Image& frame) {
        int blended = 0;
        for (int x = 0; x < frame.width; ++x) {
            const engine::Vec4 p = Pixel(frame, x, 90);
            blended += p.g > 30.0f && p.g < 225.0f ? 1 : 0;
        }
        return blended;
    };
    quality.SetLevel(quality.Find("High"));
    engine.Tick(1.0f / 60.0f);
    const engine::render::Image high = window->ReadPixels();
    ASSERT_GT(Pixel(high, 160, 90).g, 200.0f);
    EXPECT_EQ(blendedPixels(high), 0);

    quality.SetLevel(quality.Find("Ultra"));
    for (int frame = 0; frame < 40; ++frame) {
        engine.Tick(1.0f / 60.0f);
        const engine::render::Image image = window->ReadPixels();
        for (const auto& [x, y] : {std::pair{0, 179}, std::pair{0, 0}, std::pair{319, 179}}) {
            const engine::Vec4 sky = Pixel(image, x, y);
            EXPECT_LT(sky.g, 5.0f) << "frame " << frame << " at " << x << ", " << y;
            EXPECT_GT(sky.b, 250.0f) << "frame " << frame << " at " << x << ", " << y;
        }
        EXPECT_GT(Pixel(image, 160, 90).g, 250.0f) << "frame " << frame;
    }
    const engine::render::Image ultra = window->ReadPixels();
    EXPECT_GE(blendedPixels(ultra), 2);
}

// Each shading a batch can have is its own program: for flat and smooth shapes, lit and
// unlit, a palette texel fetched once per vertex (one coordinate for the whole mesh) must look
// like the same texel fetched per fragment.
TEST_F(OffscreenTest, EveryMeshShadingDrawsThePaletteTexelAlike) {
    AddCamera({0, 0, -5}, {0, 0, 0}).backgroundColor = {0.0f, 0.0f, 1.0f, 1.0f};
    const auto cell = renderer.Assets().LoadMaterial("Materials/Cell");
    const engine::Vec2 yellow{0.5f / 15.0f, 0.0f};
    for (const bool flat : {true, false}) {
        for (const auto shading : {engine::render::Shading::Lit, engine::render::Shading::Unlit}) {
            SCOPED_TRACE(std::string(flat ? "flat " : "smooth ") +
                         (shading == engine::render::Shading::Lit ? "lit" : "unlit"));
            auto material = std::make_shared<engine::render::Material>(*cell);
            material->shading = shading;
            const auto geometry =
                flat ? engine::render::primitives::Box() : engine::render::primitives::Sphere();
            auto perVertex = std::make_shared<engine::render::Mesh>(geometry);
            perVertex->SetUniformUV(yellow);
            // Coordinates a hair apart: the same texel, but fetched for every fragment.
            auto perFragment = std::make_shared<engine::render::Mesh>(geometry);
            std::vector<engine::Vec2> uvs(perFragment->VertexCount(), yellow);
            for (std::size_t i = 0; i < uvs.size(); i += 2)
                uvs[i].x += 1e-5f;
            perFragment->SetUVs(uvs);
            ASSERT_EQ(perFragment->GetUvLayout(), engine::render::UvLayout::PerVertex);
            // Drawn alone in the same place, so light and view are the same for both.
            auto centreOf = [&](const std::shared_ptr<engine::render::Mesh>& mesh) {
                auto& r = AddMesh({0, 0, 0}, mesh, material);
                engine.Tick(1.0f / 60.0f);
                const engine::Vec4 p = Pixel(window->ReadPixels(), 160, 90);
                engine.DestroyImmediate(r.GetGameObject());
                return p;
            };
            const engine::Vec4 once = centreOf(perVertex);
            const engine::Vec4 everyFragment = centreOf(perFragment);
            EXPECT_GT(once.r, 100.0f);  // the yellow texel, not the blue background
            EXPECT_GT(once.g, 80.0f);
            EXPECT_LT(once.b, once.r);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(once[c], everyFragment[c], 2.0f) << "channel " << c;
        }
    }
}

// Water beyond the fog's end is left undrawn only when the fog is the clear colour: near water
// shows either way, and far water shows the fog where that is another colour.
TEST_F(OffscreenTest, FarWaterIsTheFogColourWhetherDrawnOrNot) {
    auto& camera = AddCamera({0, 10, 0}, {0, 0, 30});
    camera.skyColor.a = 0.0f;  // the clear colour is the whole sky
    camera.backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
    camera.fogStart = 5.0f;
    camera.fogEnd = 30.0f;
    engine.CreateObject("Water").AddComponent<engine::render::WaterSurface>();
    for (const bool redFog : {false, true}) {
        SCOPED_TRACE(redFog ? "red fog" : "fog the clear colour");
        camera.fogColor = redFog ? engine::Color{1, 0, 0, 1} : camera.backgroundColor;
        engine.Tick(1.0f / 60.0f);
        const engine::render::Image frame = window->ReadPixels();
        const engine::Vec4 near = Pixel(frame, 160, 176);  // ~14 units away
        EXPECT_GT(near.b, 40.0f);
        EXPECT_LT(near.r, near.b);
        const engine::Vec4 far = Pixel(frame, 160, 50);  // ~140 units away, below the horizon
        EXPECT_NEAR(far.r, redFog ? 255.0f : 0.0f, 1.0f);
        EXPECT_NEAR(far.b, 0.0f, 1.0f);
    }
}

TEST_F(OffscreenTest, OnlyTheFrameAskedForIsTimed) {
    AddCamera({0, 0, -5}, {0, 0, 0});
    engine.Tick(1.0f / 60.0f);
    EXPECT_LT(renderer.LastFrameStats().drawSeconds, 0.0f);
    renderer.TimeNextFrame();
    engine.Tick(1.0f / 60.0f);
    EXPECT_GE(renderer.LastFrameStats().drawSeconds, 0.0f);
    EXPECT_LT(renderer.LastFrameStats().drawSeconds, 5.0f);
    engine.Tick(1.0f / 60.0f);
    EXPECT_LT(renderer.LastFrameStats().drawSeconds, 0.0f);
}

TEST_F(OffscreenTest, TheUiAndTheFaderAreDrawnOverTheScene) {
    AddCamera({0, 0, -5}, {0, 0, 0}).backgroundColor = {0.0f, 0.0f, 1.0f, 1.0f};
    // The returned reference is dropped; the call is made so that the UI system is there before
    // the canvas objects are created.
    engine.GetSubsystem<engine::ui::UiSystem>();
    engine::Object& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<engine::ui::RectTransform>();
    canvas.AddComponent<engine::ui::Canvas>();
    // Makes a child of the canvas that fills the part between two anchors, given as fractions of
    // the parent. With a zero sizeDelta nothing is added to that part, so anchors 0 to 0.5 across
    // give columns 0 to 159 of the 320.
    auto stretch = [&](const char* name, engine::Vec2 min, engine::Vec2 max) -> engine::Object& {
        engine::Object& o = engine.CreateObject(name, &canvas.GetTransform());
        auto* t = o.AddComponent<engine::ui::RectTransform>();
        t->anchorMin = min;
        t->anchorMax = max;
        t->sizeDelta = engine::Vec2{0.0f};
        return o;
    };
    // The left half yellow, a label in the right half.
    stretch("Panel", {0, 0}, {0.5f, 1}).AddComponent<engine::ui::Image>()->color = {1, 1, 0, 1};
    auto* label = stretch("Label", {0.5f, 0}, {1, 1}).AddComponent<engine::ui::Text>();
    label->SetText("Привет 你好");
    label->color = {1, 1, 1, 1};
    label->fontSize = 200.0f;
    engine.Tick(1.0f / 60.0f);
    engine::render::Image frame = window->ReadPixels();
    const engine::Vec4 left = Pixel(frame, 40, 90);
    EXPECT_GT(left.r, 200.0f);
    EXPECT_GT(left.g, 200.0f);
    EXPECT_LT(left.b, 50.0f);
    EXPECT_GT(Pixel(frame, 316, 4).b, 200.0f);  // the scene shows where the UI leaves room
    int white = 0;                              // the label's glyphs
    // Only the right half is searched. Blue background and yellow panel each fail at least one of
    // the three channel tests, so a pixel that passes all of them comes from the white label. The
    // exact glyph shapes don't matter, just that more than 50 pixels are lit.
    for (int x = 160; x < 320; ++x)
        for (int y = 0; y < 180; ++y)
            if (const auto p = Pixel(frame, x, y); p.r > 200.0f && p.g > 200.0f && p.b > 200.0f)
                ++white;
    EXPECT_GT(white, 50);

    // A fade to black covers everything, UI included.
    auto& fader = engine.GetSubsystem<engine::SceneFader>();
    // The speed is coverage per second: 9.0 * 0.1 s = 0.9. The panel's red of 255 falls to about
    // 25, well under the limit of 60, while the fade is still short of full and the scene change
    // has not been reached.
    fader.FadeAndLoad("Nowhere", {0, 0, 0, 1}, 9.0f);  // 90% covered after 0.1 s
    engine.Tick(0.1f);
    ASSERT_TRUE(fader.IsFading());
    frame = window->ReadPixels();
    EXPECT_LT(Pixel(frame, 40, 90).r, 60.0f);
}

/// Keeps a copy of the input as the frame's callbacks see it.
class InputProbe : public engine::Component {
  public:
    engine::Input seen;
    // Copying inside the frame matters because presses, releases and typed text last for one frame
    // only; reading the engine's input after Tick would not show what a component saw.
    void Update() override { seen = GetEngine().GetInput(); }
};

TEST_F(OffscreenTest, SystemEventsBecomeInputWithTheOriginAtTheBottomLeft) {
    auto* probe = engine.CreateObject("Probe").AddComponent<InputProbe>();
    // A reference to the probe's copy, so after each Tick the same name shows that frame's input.
    const engine::Input& in = probe->seen;
    // The event is taken by value because SDL wants a pointer and copies the event into its queue.
    // SDL_PushEvent returns 1 only when the event was queued; a failed ASSERT leaves just this
    // lambda, not the test.
    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); };
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 10;
    down.button.y = 20;
    push(down);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    push(key);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // SDL's text field is a fixed-size array, so the copy is bounded by its size and ends with a
    // zero byte.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "ё");
    push(text);
    engine.Tick(1.0f / 60.0f);
    EXPECT_TRUE(in.pointerPressed);
    EXPECT_TRUE(in.pointerHeld);
    EXPECT_FLOAT_EQ(in.pointerPosition.x, 10.0f);
    EXPECT_FLOAT_EQ(in.pointerPosition.y, 160.0f);  // 180 - 20
    EXPECT_TRUE(in.GetKeyDown(engine::Key::Space));
    EXPECT_EQ(in.textInput, "ё");
    // Screen size and safe area follow the window rather than the engine's settings without one.
    EXPECT_EQ(engine.GetScreen().width, 320);
    EXPECT_EQ(engine.GetScreen().safeArea, (engine::Rect{0, 0, 320, 180}));

    // No event is pushed for this frame, so whatever is still set comes from state carried over
    // from the previous one.
    engine.Tick(1.0f / 60.0f);
    EXPECT_FALSE(in.pointerPressed);  // edges last one frame; holding goes on
    EXPECT_TRUE(in.pointerHeld);
    EXPECT_TRUE(in.GetKey(engine::Key::Space));
    EXPECT_TRUE(in.textInput.empty());

    // Copied from the press, so the release has the same button and position.
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    push(up);
    SDL_Event keyUp = key;
    keyUp.type = SDL_KEYUP;
    push(keyUp);
    engine.Tick(1.0f / 60.0f);
    EXPECT_TRUE(in.pointerReleased);
    EXPECT_FALSE(in.pointerHeld);
    EXPECT_TRUE(in.GetKeyUp(engine::Key::Space));
    EXPECT_FALSE(in.GetKey(engine::Key::Space));

    // A quit event only raises a flag on the application; Tick still returns normally.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    engine.Tick(1.0f / 60.0f);
    EXPECT_TRUE(engine.GetApplication().quitRequested);
}

TEST_F(OffscreenTest, GamepadEventsSteerPressAndLetGoWhenThePadIsPulledOut) {
    auto* probe = engine.CreateObject("Probe").AddComponent<InputProbe>();
    const engine::Input& in = probe->seen;
    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); };
    SDL_Event stick{};
    stick.type = SDL_CONTROLLERAXISMOTION;
    stick.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    // The lowest value of the signed 16-bit axis. It must map to exactly -1, as the check is for
    // equality.
    stick.caxis.value = -32768;
    push(stick);
    SDL_Event other = stick;
    other.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;  // up and down do not steer
    other.caxis.value = 32767;
    push(other);
    SDL_Event a{};
    a.type = SDL_CONTROLLERBUTTONDOWN;
    a.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    push(a);
    SDL_Event right = a;
    right.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    push(right);
    engine.Tick(1.0f / 60.0f);
    EXPECT_EQ(in.gamepad.leftStickX, -1.0f);
    EXPECT_TRUE(in.gamepad.GetButtonDown(engine::GamepadButton::A));
    EXPECT_TRUE(in.gamepad.GetButton(engine::GamepadButton::DPadRight));
    EXPECT_EQ(in.GetAxis(engine::Axis::Horizontal), 0.0f);  // full left and the d-pad right

    // The d-pad is let go in the same frame, so the axis now comes from the stick alone. A value
    // of 16384 is half of 32768, yet the axis reads 0.375 and not 0.5, so it isn't the plain
    // fraction of the stick's travel.
    stick.caxis.value = 16384;
    push(stick);
    SDL_Event up = right;
    up.type = SDL_CONTROLLERBUTTONUP;
    push(up);
    engine.Tick(1.0f / 60.0f);
    EXPECT_FALSE(in.gamepad.GetButtonDown(engine::GamepadButton::A));
    EXPECT_TRUE(in.gamepad.GetButton(engine::GamepadButton::A));
    EXPECT_NEAR(in.GetAxis(engine::Axis::Horizontal), 0.375f, 1e-3f);

    // No button-up and no centred stick is sent: the removal alone must clear the held A and the
    // tilted stick, or the game would go on steering with a pad that is gone. The test never added
    // a pad either, so the connected count has to stay at 0 and not drop below it.
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 12345;
    push(removed);
    engine.Tick(1.0f / 60.0f);
    EXPECT_FALSE(in.gamepad.GetButton(engine::GamepadButton::A));
    EXPECT_EQ(in.GetAxis(engine::Axis::Horizontal), 0.0f);
    EXPECT_EQ(in.gamepad.connected, 0);
}

}  // namespace
}  // namespace hexfall::test
