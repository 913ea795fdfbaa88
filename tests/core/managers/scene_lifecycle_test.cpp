#include <gtest/gtest.h>

#include "app/game_app.hpp"
#include "core/managers/base_scene_manager.hpp"
#include "core/managers/game_manager.hpp"
#include "core/managers/scenes_manager.hpp"
#include "engine/core/scene_fader.hpp"
#include "tests/support/headless_options.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {
namespace {

using vinto::core::Managers::GameManager;
using vinto::core::Managers::ScenesManager;

class CountingSceneManager : public vinto::core::Managers::BaseSceneManager {
  public:
    std::string GetSceneName() const override { return "SampleScene"; }
    void Init() override { events.push_back("Init"); }
    void Release() override { events.push_back("Release"); }
    std::vector<std::string> events;
};

class SceneLifecycleTest : public ::testing::Test {
  protected:
    SceneLifecycleTest() {
        Options options = HeadlessOptions(data.Path());
        options.seed = 1;
        engine = BootGame(options);
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->Tick(1.0f / 60.0f);
    }
    ScenesManager& Scenes() { return *GameManager::instance()->GetManager<ScenesManager>(); }
    bool Fading() {
        auto* fader = engine->FindSubsystem<engine::SceneFader>();
        return fader && fader->IsFading();
    }
    /// Runs frames until no fade is under way; returns how many it took.
    int UntilFadeEnds() {
        int frames = 0;
        while (Fading() && frames < 600) {
            Frames(1);
            ++frames;
        }
        return frames;
    }

    LogCapture logs;
    TempDir data;
    std::unique_ptr<engine::Engine> engine;
};

TEST_F(SceneLifecycleTest, AManagerCreatedInItsSceneInitialisesAtItsFirstFrame) {
    auto* manager = GameManager::instance()->AddManager<CountingSceneManager>();
    EXPECT_TRUE(manager->events.empty());
    Frames(1);
    EXPECT_EQ(manager->events, std::vector<std::string>{"Init"});
}

TEST_F(SceneLifecycleTest, SwitchingToTheActiveSceneNeedsForceAndReleasesBeforeInit) {
    auto* manager = GameManager::instance()->AddManager<CountingSceneManager>();
    Frames(1);
    Scenes().SwitchToScene("SampleScene", false);
    Frames(3);
    EXPECT_FALSE(Fading());
    EXPECT_EQ(manager->events.size(), 1u);

    Scenes().SwitchToScene("SampleScene", true);
    EXPECT_TRUE(Fading());
    EXPECT_EQ(Scenes().GetNextOrCurrentState(), "SampleScene");
    EXPECT_GT(UntilFadeEnds(), 20);  // half a second out, half a second in, on real time
    EXPECT_EQ(manager->events, (std::vector<std::string>{"Init", "Release", "Init"}));
    EXPECT_EQ(Scenes().GetPreviousState(), "SampleScene");
    EXPECT_EQ(Scenes().GetCurrentState(), "SampleScene");
}

class SceneFadeTest : public SceneLifecycleTest, public ::testing::WithParamInterface<float> {};

// The switch covers the screen in white over half a second, reloads behind the full cover, and
// uncovers it over another half second, on real time: a paused game (time scale 0) fades alike.
TEST_P(SceneFadeTest, FadesToWhiteOverHalfASecondEachWayOnRealTime) {
    auto* manager = GameManager::instance()->AddManager<CountingSceneManager>();
    Frames(1);
    engine->GetTime().timeScale = GetParam();
    Scenes().SwitchToScene("SampleScene", true);
    const auto& fader = *engine->FindSubsystem<engine::SceneFader>();
    std::vector<float> alpha;
    float coverAtRelease = -1.0f;
    while (Fading() && alpha.size() < 600) {
        Frames(1);
        const engine::Color overlay = fader.Overlay();
        alpha.push_back(overlay.a);
        if (Fading()) {
            EXPECT_EQ(overlay.r, 1.0f);
            EXPECT_EQ(overlay.g, 1.0f);
            EXPECT_EQ(overlay.b, 1.0f);
        }
        // The reload happens at the end of the frame that drew the full cover.
        if (coverAtRelease < 0.0f && manager->events.size() > 1)
            coverAtRelease = overlay.a;
    }
    // Frames of 1/60 s: a thirtieth more cover each frame, full after 30.
    ASSERT_GE(alpha.size(), 30u);
    EXPECT_NEAR(alpha[14], 0.5f, 0.01f);
    EXPECT_NEAR(alpha[29], 1.0f, 0.04f);
    EXPECT_EQ(coverAtRelease, 1.0f) << "the old scene goes only behind a covered screen";
    EXPECT_GE(alpha.size(), 60u);
    EXPECT_LE(alpha.size(), 64u);
    EXPECT_EQ(alpha.back(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, SceneFadeTest, ::testing::Values(1.0f, 0.0f),
                         [](const auto& info) {
                             return std::string(info.param > 0.0f ? "Playing" : "Paused");
                         });

TEST_F(SceneLifecycleTest, AForcedSwitchDuringAFadeWaitsForItThenFadesAgain) {
    auto* manager = GameManager::instance()->AddManager<CountingSceneManager>();
    Frames(1);
    Scenes().SwitchToScene("SampleScene", true);
    const int singleFade = UntilFadeEnds();
    Scenes().SwitchToScene("SampleScene", true);
    Frames(5);
    Scenes().SwitchToScene("SampleScene", true);  // while that fade is under way
    // The second switch waits for the running fade to end, then fades on its own: the two
    // fades run back to back.
    EXPECT_GE(UntilFadeEnds() + 5, 2 * singleFade - 2);
    manager->events.erase(manager->events.begin() + 1, manager->events.begin() + 3);
    EXPECT_EQ(manager->events,
              (std::vector<std::string>{"Init", "Release", "Init", "Release", "Init"}));
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0);
}

}  // namespace
}  // namespace hexfall::test
