/*
 * Boots the game with a hidden window of its own, restarts it as a seventh-attempt match and
 * examines it frame by frame. SetUp boots the engine, clears the consent window and fills the raw
 * pointers that the test uses; the engine owns what they point at. The test then presses Play and
 * runs two loops, one over the gathering and one over the countdown and play. In both, Frame
 * advances and presents the game first, and WhatCovers then projects the followed character and
 * looks for UI quads and other characters' meshes over that point.
 */
#include <algorithm>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/game_app.hpp"
#include "core/device/accessibility_manager.hpp"
#include "core/managers/game_manager.hpp"
#include "core/ui/ui_manager.hpp"
#include "core/ui/windows/gdpr_window.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/layers.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/window.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/economy/game_dynamic_data_container.hpp"
#include "game/level/character.hpp"
#include "game/match/sample_scene_camera_manager.hpp"
#include "game/match/sample_scene_manager.hpp"
#include "game/ui/main_menu_window.hpp"
#include "game/ui/result_window.hpp"
#include "game/ui/start_window.hpp"
#include "game/ui/waiting_players_window.hpp"
#include "tests/support/headless_options.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {
namespace {

using engine::Vec2;
using engine::Vec3;

/// The shipped game in a 640 × 360 window (the layout of 1280 × 720, at a quarter of the
/// pixels) at its seventh attempt (21 players), from the gathering of the players through the
/// countdown into the first seconds of play: the character the camera follows is never under an
/// opaque piece of UI, nor behind another character drawn solid, at its centre as the main
/// camera projects it.
class FollowedCharacterInViewTest : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        // The skip returns from SetUp, and the test framework then leaves the test body out, so
        // the pointers that are still null are not used.
        if (!engine::render::Window::DisplayAvailable())
            GTEST_SKIP() << "no display (run under xvfb-run to draw)";
        Options options = HeadlessOptions(data.Path());
        options.seed = 21;
        engine = BootGame(options);
        engine::render::WindowSettings settings;
        settings.width = 640;
        settings.height = 360;
        settings.hidden = true;
        settings.vsync = false;
        // Frame presents through this pointer, so the window has to be added before the first Run.
        window = &engine->AddSubsystem(std::make_unique<engine::render::Window>(*engine, settings));
        Run(0.5);
        registry = vinto::core::Managers::GameManager::instance();
        ui = registry->GetManager<vinto::core::UI::UiManager>();
        director = registry->GetManager<DefaultNamespace::SampleSceneManager>();
        // A press that returns false fails the assertion and leaves SetUp, so the loop does not go
        // on pressing with nothing to press.
        while (ui->HasWindow<vinto::core::UI::Windows::GDPRWindow>())
            ASSERT_TRUE(Ui().PressWayOn()) << "the consent is accepted";
        registry->GetManager<vinto::core::Managers::Accessibility::AccessibilityManager>()
            ->SetUiScale(GetParam());
        // The count goes in before the restart below, so the scene that is set up again starts
        // from the seventh attempt.
        registry->GetManager<vinto::game::GameDynamicDataContainer>()->God().SetAttemptsCount(7);
        ui->CloseWindow<vinto::game::Ui::MainMenuWindow>();
        director->RestartSceneForce();
        Run(3.0);
    }

    engine::ui::UiSystem& Ui() { return engine->GetSubsystem<engine::ui::UiSystem>(); }

    void Frame() {
        engine->Tick(kHeadlessFrameDelta);
        window->Present();
    }
    void Run(double seconds) {
        // This is simulated time: the number of frames follows from kHeadlessFrameDelta alone,
        // however long each one takes to draw.
        for (double t = 0; t < seconds; t += kHeadlessFrameDelta)
            Frame();
    }

    /// Everything that covers `target`'s centre this frame, described; empty when nothing does.
    std::string WhatCovers(const engine::Object& target) {
        auto& renderer = engine->GetSubsystem<engine::render::Renderer>();
        const engine::render::Camera* camera = renderer.MainCamera();
        if (!camera)
            return "no main camera";
        // The z of a screen point is its depth in front of the camera. At zero or less the point
        // lies behind the camera and its x and y mean nothing, so that case is reported before any
        // rectangle is tested.
        const Vec3 centre = camera->WorldToScreenPoint(target.GetTransform().Position());
        const Vec2 point(centre);
        const engine::Rect area = Ui().WindowArea();
        if (centre.z <= 0.0f || !area.Contains(point))
            return "off screen at " + Describe(point);

        std::string covers;
        // A quad counts only where both its rectangle and its clip contain the point, since the
        // part outside the clip is not drawn. Quads with an alpha below 0.5 are taken as
        // see-through, which lets faint overlays pass.
        for (const auto& layer : Ui().DrawList().layers)
            for (const auto& quad : layer.quads)
                if (quad.color.a >= 0.5f && quad.rect.Contains(point) && quad.clip.Contains(point))
                    covers += " a UI rect at " + Describe({quad.rect.x, quad.rect.y}) + " sized " +
                              Describe({quad.rect.width, quad.rect.height}) + ";";

        // The queue is built once per call and shared by the whole loop, so the alphas of the
        // different parts come from the same state of the scene.
        const engine::render::RenderQueue& queue = renderer.BuildQueue();
        // A character is a hierarchy of several meshes. Comparing topmost parents keeps the
        // target's own parts from being reported as covering it.
        const engine::Transform* targetRoot = &target.GetTransform();
        while (targetRoot->Parent())
            targetRoot = targetRoot->Parent();
        for (const engine::render::MeshRenderer* r : renderer.MeshRenderers()) {
            const engine::Transform* root = &r->GetTransform();
            while (root->Parent())
                root = root->Parent();
            // Only hierarchies whose root is on the CHARACTER layer can cover the target here;
            // platforms and scenery in front of it are passed over.
            if (root == targetRoot ||
                root->GetGameObject().Layer() != engine::physics::Layers::CHARACTER)
                continue;
            const engine::render::Bounds bounds = r->WorldBounds();
            // The rectangle starts inside out, so the first projected corner replaces both ends.
            Vec2 lo(1e9f), hi(-1e9f);
            float depth = 1e9f;
            // The three bits of the number pick the corner: bit 0 chooses x, bit 1 y and bit 2 z.
            // Corner 5 is binary 101, so it takes the maximum x, the minimum y and the maximum z.
            for (int corner = 0; corner < 8; ++corner) {
                const Vec3 p =
                    camera->WorldToScreenPoint({corner & 1 ? bounds.Max().x : bounds.Min().x,
                                                corner & 2 ? bounds.Max().y : bounds.Min().y,
                                                corner & 4 ? bounds.Max().z : bounds.Min().z});
                lo = glm::min(lo, Vec2(p));
                hi = glm::max(hi, Vec2(p));
                depth = std::min(depth, p.z);
            }
            // The nearest corner stands for the whole box. A box that reaches the camera plane is
            // skipped because its projection is unusable, and one that starts no nearer than the
            // target's centre cannot hide it. The screen rectangle around the corners is wider
            // than the mesh's outline, so a near miss can still count as cover.
            if (depth <= 0.0f || depth >= centre.z || point.x < lo.x || point.x > hi.x ||
                point.y < lo.y || point.y > hi.y)
                continue;
            const float alpha = DrawnAlpha(queue, *r);
            if (alpha >= 0.5f) {
                std::ostringstream out;
                out << " part \"" << r->GetGameObject().name << "\" of \""
                    << root->GetGameObject().name << "\" at alpha " << alpha << ';';
                covers += out.str();
            }
        }
        return covers;
    }

    /// The alpha `renderer` is drawn with in the queue (1 for opaque batches), 0 if not drawn.
    static float DrawnAlpha(const engine::render::RenderQueue& queue,
                            const engine::render::MeshRenderer& renderer) {
        // The renderer is recognised in the queue by its place: the fourth column of a model
        // matrix holds the translation. The first instance within 1e-4 of the renderer's position
        // decides the answer.
        const Vec3 position = renderer.GetTransform().Position();
        for (const auto& batch : queue.Batches())
            for (std::uint32_t i = 0; i < batch.instanceCount; ++i) {
                const auto& instance = queue.Instances()[batch.firstInstance + i];
                if (glm::length(Vec3(instance.model[3]) - position) < 1e-4f)
                    return batch.blended ? instance.color.a : 1.0f;
            }
        return 0.0f;
    }

    static std::string Describe(Vec2 v) {
        std::ostringstream out;
        // The casts drop the fraction, so (319.9, 180.2) reads as (319, 180).
        out << '(' << static_cast<int>(v.x) << ", " << static_cast<int>(v.y) << ')';
        return out.str();
    }

    // Members are destroyed in reverse order, so the engine goes before the log capture and the
    // data directory it was started with.
    LogCapture logs;
    TempDir data;
    std::unique_ptr<engine::Engine> engine;
    engine::render::Window* window = nullptr;
    vinto::core::Managers::GameManager* registry = nullptr;
    vinto::core::UI::UiManager* ui = nullptr;
    DefaultNamespace::SampleSceneManager* director = nullptr;
};

TEST_P(FollowedCharacterInViewTest, NothingCoversItDuringTheCountdownAndPlay) {
    ASSERT_TRUE(director->UserCharacter()) << "the player stands on the platform";
    ASSERT_TRUE(Ui().PressWayOn()) << "Play";
    auto* cameras = registry->GetManager<vinto::game::SampleSceneCameraManager>();
    int gathering = 0;
    // At most 600 frames may pass before the countdown window opens. Frames without the waiting
    // window are not examined and do not count as gathering.
    for (int i = 0; i < 60 * 10 && !ui->HasWindow<vinto::game::Ui::StartWindow>(); ++i) {
        Frame();
        if (!ui->HasWindow<vinto::game::Ui::WaitingPlayersWindow>())
            continue;
        const engine::Object* target = cameras->CurrentCameraTarget.Get();
        ASSERT_NE(target, nullptr);
        ASSERT_EQ(WhatCovers(*target), "") << "at frame " << gathering << " of the gathering";
        ++gathering;
    }
    ASSERT_TRUE(ui->HasWindow<vinto::game::Ui::StartWindow>()) << "the countdown began";
    // Without this lower bound the test could pass having examined no frame of the gathering at
    // all.
    EXPECT_GT(gathering, 60) << "the players were seen gathering";
    // With the player, 20 bots make up the 21 players of this attempt. It also ensures that the
    // list is not empty when its front is taken below.
    ASSERT_GE(director->Bots().size(), 20u);

    // One bot hovers halfway between the camera and the player for the first second, as one
    // falling past the camera does for a moment.
    engine::Object& hovering = director->Bots().front()->GetGameObject();
    auto* body = hovering.GetComponent<engine::physics::Rigidbody>();
    ASSERT_NE(body, nullptr);
    // With gravity on, each physics step would pull the bot away from the place it is given.
    body->SetUseGravity(false);
    auto& renderer = engine->GetSubsystem<engine::render::Renderer>();

    int checked = 0;
    int faded = 0;
    // The countdown (3.5 s) and 4 s of play, for as long as the player is in the match.
    for (int frame = 0; frame < 60 * 7.5 && director->UserCharacter() &&
                        !ui->HasWindow<vinto::game::Ui::ResultWindow>();
         ++frame) {
        // The camera and the player both move, so the midpoint is worked out again before each
        // frame. An eye at height 10 and a player at height 2 put the bot at height 6. Clearing
        // the velocity removes what the last step added.
        if (frame < 60) {
            const Vec3 eye = renderer.MainCamera()->GetTransform().Position();
            const Vec3 player = director->UserCharacter()->GetTransform().Position();
            body->SetVelocity(Vec3(0.0f));
            hovering.GetTransform().SetPosition((eye + player) * 0.5f);
        } else if (frame == 60) {
            // From here on the bot is an ordinary falling body again and its position is no longer
            // set.
            body->SetUseGravity(true);
        }
        Frame();
        const engine::Object* target = cameras->CurrentCameraTarget.Get();
        ASSERT_NE(target, nullptr);
        const std::string covers = WhatCovers(*target);
        ASSERT_EQ(covers, "") << "at frame " << frame << " of the countdown and play";
        ++checked;
        const auto& fade = renderer.GetOcclusionFade();
        // A frame counts once however many hierarchies are fading, and not at all when there is no
        // fade.
        faded += fade && !fade->hierarchies.empty() ? 1 : 0;
    }
    // More than 240 of the 450 possible frames are required, which leaves room for a player who
    // drops out early.
    EXPECT_GT(checked, 60 * 4) << "the countdown and the start of play were seen";
    // The bot hovers for 60 frames, so up to five may pass without a fade, for instance while it
    // begins.
    EXPECT_GE(faded, 55) << "the hovering bot was faded out of the way";
}

// Each size runs as a test of its own, named UiSize100 and UiSize150.
INSTANTIATE_TEST_SUITE_P(UiSizes, FollowedCharacterInViewTest, ::testing::Values(100, 150),
                         [](const auto& info) { return "UiSize" + std::to_string(info.param); });

}  // namespace
}  // namespace hexfall::test
