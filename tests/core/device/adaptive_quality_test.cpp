/*
 * Drives the automatic quality control with an engine whose frame times are chosen by hand, so
 * that average rates, level changes and stop conditions can be predicted exactly. The table-driven
 * tests create a fresh manager for a row, feed it one frame rate per measuring window through
 * RunWindow() and then read the level from the renderer's settings. Those settings outlive a
 * manager, so the rows reset them, while another test relies on level and ceiling carrying over.
 * Further tests cover game time and pauses, the component that starts the adaptation, the frame
 * rate overlay and a camera's depth texture mode.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/device/camera_depth_texture_mode_changer.hpp"
#include "core/device/fps_display.hpp"
#include "core/device/performance_manager.hpp"
#include "core/device/quality_manager.hpp"
#include "engine/core/asset_error.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/template.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/text.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {
namespace {

using vinto::core::Device::CameraDepthTextureModeChanger;
using vinto::core::Device::PerformanceManager;
using vinto::core::Device::QualityManager;
using DepthMode = engine::render::DepthTextureMode;

// GoogleTest builds a new fixture for a test, so quality settings carry over between the managers
// of one test but not from test to test.
class AdaptiveQualityTest : public ::testing::Test {
  protected:
    AdaptiveQualityTest() : engine(Config()) {}
    static engine::EngineConfig Config() {
        engine::EngineConfig config;
        config.assetDir = AssetDir();
        return config;
    }

    // The settings belong to the renderer and not to the manager, which is why a test can still
    // read the level after the manager has ended.
    engine::render::QualitySettings& Quality() {
        return engine.GetSubsystem<engine::render::Renderer>().Quality();
    }

    /// Runs frames at `fps` until the manager has judged one window (or has ended). Returns
    /// false when it has ended.
    bool RunWindow(const engine::Ref<QualityManager>& manager, float fps, float timeScale = 1) {
        engine.GetTime().timeScale = timeScale;
        // The bound turns a manager that closes no window into a test failure instead of an
        // endless loop.
        for (int frame = 0; frame < 10000; ++frame) {
            engine.Tick(1.0f / fps);
            // The manager can end itself inside Tick(), which turns the reference false, so this
            // is tested before FramesCount() is read.
            if (!manager)
                return false;
            // A closed window shows as a count back at zero. The first frame is left out because a
            // new manager uses it to start its loop, when the count is zero without a window
            // having run.
            if (manager->FramesCount() == 0 && frame > 0)
                return true;
        }
        ADD_FAILURE() << "no window ended";
        return false;
    }

    // Declared before the engine, so it is constructed first and destroyed last and spans the
    // engine's whole life.
    LogCapture logs;
    engine::Engine engine;
};

// The windows use thresholds whose frame times are exact in binary (1/32 s, 1/64 s), so that an
// average lands exactly on a threshold.
constexpr float kLower = 32;
constexpr float kUpper = 64;
// Below the lower threshold, so a window at this rate asks for a step down.
constexpr float kSlow = 16;
// Above the upper threshold, so a window at this rate asks for a step up.
constexpr float kFast = 128;
// Between the thresholds: balanced, unless a step up is on trial, which needs more than kUpper to
// hold.
constexpr float kSteady = 40;

// One row of the loop test. windows and levels run in parallel, so they need the same length.
// stability and flickering are compared only for rows that run on, because an ended manager can no
// longer be asked.
struct LoopCase {
    const char* name;
    std::vector<float> windows;  ///< average frame rate of each window
    std::vector<int> levels;     ///< quality level after each window (High = 2 at the start)
    int endsAfter;               ///< the window after which the manager is gone; 0 = runs on
    int stability;
    int flickering;
};

// In these rows a balanced window adds one to the stability and a window outside the thresholds
// takes one away, even at the top or bottom level where nothing can move. Flickering counts
// reversals of direction, and the rows that reach two of them end there.
TEST_F(AdaptiveQualityTest, TheLoopStepsAndStopsByItsRules) {
    const std::vector<float> sevenSteady(7, kSteady);
    // In the last row one slow and eight steady windows give -1 + 8 = 7, so it ends after window
    // 9, while seven steady windows alone end after window 7. Three fast windows and a steady one
    // give -3 + 1 = -2. In the row ending with kUpper, the step from 1 to 2 is on trial and needs
    // more than 64 fps; exactly 64 is not enough, so the level returns to 1 and the loop ends.
    const LoopCase cases[] = {
        {"exact thresholds are balanced", {kLower, kUpper, kSteady}, {2, 2, 2}, 0, 3, 0},
        {"down, up: one change of direction", {kSlow, kFast}, {1, 2}, 0, -2, 1},
        {"down, up, down ends at the lower level", {kSlow, kFast, kSlow}, {1, 2, 1}, 3, -3, 2},
        {"up, down: goes on", {kFast, kSlow}, {3, 2}, 0, -2, 1},
        {"down, up, up, down ends", {kSlow, kFast, kFast, kSlow}, {1, 2, 3, 2}, 4, -4, 2},
        {"up, up, up stays at the top", {kFast, kFast, kFast}, {3, 3, 3}, 0, -3, 0},
        {"a step up that no longer holds the rate is taken back for good",
         {kFast, kSteady},
         {3, 2},
         2,
         0,
         0},
        {"so is a later one", {kSlow, kFast, kUpper}, {1, 2, 1}, 3, 0, 0},
        {"up at the top is no trial", {kFast, kFast, kFast, kSteady}, {3, 3, 3, 3}, 0, -2, 0},
        {"down, down to the bottom", {kSlow, kSlow, kSlow}, {1, 0, 0}, 0, -3, 0},
        {"seven steady windows end it", sevenSteady, {2, 2, 2, 2, 2, 2, 2}, 7, 7, 0},
        {"a change is paid back by a steady window",
         {kSlow, kSteady, kSteady, kSteady, kSteady, kSteady, kSteady, kSteady, kSteady},
         {1, 1, 1, 1, 1, 1, 1, 1, 1},
         9,
         7,
         0},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A failed step up in an earlier row lowers the ceiling, so both values are put back
        // before the new manager starts.
        Quality().SetCeiling(3);
        Quality().SetLevel(2);
        engine::Object& object = engine.CreateObject(c.name);
        auto* raw = object.AddComponent<QualityManager>();
        raw->LowerFpsThreshold = kLower;
        raw->UpperFpsThreshold = kUpper;
        // Some rows end with the manager removing itself. The reference reports that, where the
        // raw pointer would dangle.
        const engine::Ref<QualityManager> manager(raw);
        int stability = 0, flickering = 0;
        for (std::size_t i = 0; i < c.windows.size(); ++i) {
            SCOPED_TRACE("window " + std::to_string(i + 1));
            const bool runs = RunWindow(manager, c.windows[i]);
            EXPECT_EQ(Quality().Level(), c.levels[i]);
            // Windows are counted from one here, so an endsAfter of 0 matches none of them and the
            // manager is expected to run on.
            EXPECT_EQ(runs, static_cast<int>(i + 1) != c.endsAfter);
            if (!runs)
                break;
            // Copied while the manager still exists, since the comparison comes after the loop.
            stability = manager->Stability();
            flickering = manager->Flickering();
            // The average is cleared together with the frame count, so the next window starts from
            // nothing.
            EXPECT_EQ(manager->CurrentAverageFps(), 0.0f);
        }
        if (c.endsAfter == 0) {
            EXPECT_EQ(stability, c.stability);
            EXPECT_EQ(flickering, c.flickering);
        } else {
            EXPECT_FALSE(manager);
        }
        // Removes a manager that is still running, which would otherwise go on judging the frames
        // of the next row.
        engine.DestroyImmediate(object);
    }
}

// Four managers run one after another on the same engine, and the level and ceiling left by one
// are the starting point of the next.
TEST_F(AdaptiveQualityTest, AFailedStepUpCapsTheNextAdaptationAndAnUnjudgedOneIsTakenBack) {
    auto start = [this] {
        auto* raw = engine.CreateObject("Quality").AddComponent<QualityManager>();
        raw->LowerFpsThreshold = kLower;
        raw->UpperFpsThreshold = kUpper;
        return engine::Ref<QualityManager>(raw);
    };
    auto first = start();
    ASSERT_TRUE(RunWindow(first, kFast));
    EXPECT_EQ(Quality().Level(), 3);
    engine.DestroyImmediate(first->GetGameObject());  // the match ends mid-trial
    EXPECT_EQ(Quality().Level(), 2) << "an unjudged step up is not kept";

    auto second = start();
    // The unjudged trial left the ceiling alone, so level 3 can be tried again. This time the
    // trial is judged at 40 fps, under the 64 it needs.
    ASSERT_TRUE(RunWindow(second, kFast));
    EXPECT_FALSE(RunWindow(second, kSteady)) << "the trial fails: back down, and done";
    EXPECT_EQ(Quality().Level(), 2);
    EXPECT_EQ(Quality().Ceiling(), 2);

    auto third = start();  // the next match
    // Level and ceiling are both 2 now, so a fast window has nowhere to step and the manager
    // simply runs on.
    ASSERT_TRUE(RunWindow(third, kFast));
    EXPECT_EQ(Quality().Level(), 2) << "Ultra is not tried again";
    engine.DestroyImmediate(third->GetGameObject());

    // Lifts the ceiling by hand so that the fourth manager has a level to try.
    Quality().SetCeiling(3);
    auto fourth = start();
    ASSERT_TRUE(RunWindow(fourth, kFast));
    // At 16 fps the window is under the lower threshold too, so the ordinary step down applies and
    // the manager goes on, where 40 fps ended the second one. The ceiling drops in both cases.
    ASSERT_TRUE(RunWindow(fourth, kSlow)) << "far too slow: the table's step down, going on";
    EXPECT_EQ(Quality().Ceiling(), 2) << "and that level is not tried again either";
}

// One row of the prediction test; a levelAfter equal to level means that the step was refused.
struct PredictionCase {
    const char* name;
    int level;                  ///< at the start of the window
    std::vector<float> drawMs;  ///< the window's timed frames
    int targetFrameRate;        ///< the application's; -1: none, the upper threshold counts
    int levelAfter;
};

TEST_F(AdaptiveQualityTest, AStepUpIsNotTriedWhenTheNextLevelWouldDrawTooSlowly) {
    // With kUpper 64 the budget is 15.625 ms a frame; Ultra costs 2.2 times High.
    const PredictionCase cases[] = {
        {"no timed frames: the step is tried", 2, {}, -1, 3},
        {"Ultra predicted within the budget", 2, {7.0f}, -1, 3},
        {"Ultra predicted over it", 2, {7.2f}, -1, 2},
        {"the window's median counts", 2, {4.0f, 7.2f, 30.0f}, -1, 2},
        {"one slow frame does not block the step", 2, {7.0f, 40.0f, 6.0f}, -1, 3},
        {"High costs what Medium does", 1, {15.0f}, -1, 2},
        {"the target rate sets the budget", 2, {10.0f}, 30, 3},
    };
    for (const PredictionCase& c : cases) {
        SCOPED_TRACE(c.name);
        Quality().SetCeiling(3);
        Quality().SetLevel(c.level);
        // The application keeps this value from row to row, so it is set in each one.
        engine.GetApplication().targetFrameRate = c.targetFrameRate;
        engine::Object& object = engine.CreateObject(c.name);
        auto* raw = object.AddComponent<QualityManager>();
        raw->LowerFpsThreshold = kLower;
        raw->UpperFpsThreshold = kUpper;
        const engine::Ref<QualityManager> manager(raw);
        // The samples go in before the first tick and so belong to the first window. The manager
        // takes seconds, the table holds milliseconds.
        for (const float ms : c.drawMs)
            manager->AddDrawTimeSample(ms / 1000.0f);
        ASSERT_TRUE(RunWindow(manager, kFast));
        EXPECT_EQ(Quality().Level(), c.levelAfter);
        if (c.levelAfter == c.level) {
            EXPECT_EQ(manager->Stability(), 1) << "a window that stays counts as balanced";
            ASSERT_TRUE(RunWindow(manager, kFast));
            EXPECT_EQ(Quality().Level(), c.level + 1) << "the samples were that window's own";
        }
        engine.DestroyImmediate(object);
    }
}

// A negative median stands for no samples, even after three whole timing intervals.
TEST_F(AdaptiveQualityTest, HeadlessNoFrameIsTimed) {
    auto* raw = engine.CreateObject("Quality").AddComponent<QualityManager>();
    const engine::Ref<QualityManager> manager(raw);
    for (int i = 0; i < 3 * QualityManager::kFramesBetweenTimings; ++i)
        engine.Tick(1.0f / 60.0f);
    EXPECT_LT(manager->MedianDrawSeconds(), 0.0f);
}

// The thresholds stay at their defaults here. A real frame of 1/32 s at a time scale of 0.25 is
// 1/128 s of game time, hence the 128 fps.
TEST_F(AdaptiveQualityTest, TheRateIsMeasuredOnGameTimeAndPausesAreNotCounted) {
    Quality().SetLevel(1);
    auto* raw = engine.CreateObject("Quality").AddComponent<QualityManager>();
    const engine::Ref<QualityManager> manager(raw);

    // 32 real frames a second in quarter-speed slow motion read as 128 fps: one step up.
    ASSERT_TRUE(RunWindow(manager, 32, 0.25f));
    EXPECT_EQ(Quality().Level(), 2);

    // Paused frames neither count nor move the window on.
    engine.GetTime().timeScale = 0;
    for (int i = 0; i < 100; ++i)
        engine.Tick(1.0f / 60.0f);
    // The count was zero when RunWindow() returned, so zero here means that a hundred paused
    // frames added nothing.
    EXPECT_EQ(manager->FramesCount(), 0);
    EXPECT_EQ(manager->CurrentAverageFps(), 0.0f);
    engine.GetTime().timeScale = 1;
    engine.Tick(1.0f / 40.0f);
    engine.Tick(1.0f / 40.0f);
    EXPECT_EQ(manager->FramesCount(), 2);
    EXPECT_NEAR(manager->CurrentAverageFps(), 40.0f, 1e-3);
    // A third value joins the two measured ones: (40 + 40 + 10) / 3 = 30.
    manager->UpdateCumulativeAverageFps(10.0f);
    EXPECT_NEAR(manager->CurrentAverageFps(), 30.0f, 1e-3);
}

// Four ticks are one to start the loop plus three balanced windows of one frame, which gives a
// stability of 3.
TEST_F(AdaptiveQualityTest, AZeroWindowIsOneFrameLongInsteadOfNeverYielding) {
    auto* raw = engine.CreateObject("Quality").AddComponent<QualityManager>();
    raw->SecondsToWaitBetweenCalculations = 0;
    const engine::Ref<QualityManager> manager(raw);
    // The first frame starts the loop; every later one is a window of its own.
    for (int i = 0; i < 4; ++i)
        engine.Tick(1.0f / 40.0f);
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->Stability(), 3);
}

TEST_F(AdaptiveQualityTest, PerformanceManagerCapsTheRateAndStartsOneAdaptation) {
    engine::Object& object = engine.CreateObject("Performance");
    auto* performance = object.AddComponent<PerformanceManager>();
    EXPECT_EQ(performance->Quality(), nullptr);
    engine.Tick(1.0f / 60.0f);
    EXPECT_EQ(engine.GetApplication().targetFrameRate, 60);
    ASSERT_NE(performance->Quality(), nullptr);
    QualityManager* first = performance->Quality();
    // The first tick has already started an adaptation, so this call must not add a second manager
    // to the object.
    performance->StartFPSControl();
    EXPECT_EQ(object.GetComponents<QualityManager>().size(), 1u);

    // Once the adaptation has ended, starting again makes a fresh one from zero counters.
    first->IterationsWithoutChangesToStop = 0;
    const engine::Ref<QualityManager> ended(first);
    for (int i = 0; i < 2000 && ended; ++i)
        engine.Tick(1.0f / 40.0f);
    ASSERT_FALSE(ended);
    // Quality() goes back to null once its manager has removed itself, and the next start builds a
    // new one.
    EXPECT_EQ(performance->Quality(), nullptr);
    performance->StartFPSControl();
    ASSERT_NE(performance->Quality(), nullptr);
    EXPECT_EQ(performance->Quality()->Stability(), 0);
}

// The first SwitchFPS() creates the overlay; the later calls disable and enable that same
// component, so one display is left after three calls.
TEST_F(AdaptiveQualityTest, TheFrameRateOverlayToggles) {
    engine::Object& object = engine.CreateObject("Performance");
    auto* performance = object.AddComponent<PerformanceManager>();
    performance->SwitchFPS();
    auto* display = performance->FpsDisplay();
    ASSERT_NE(display, nullptr);
    for (int i = 0; i < 200; ++i)
        engine.Tick(1.0f / 60.0f);
    EXPECT_NEAR(display->deltaTime, 1.0f / 60.0f, 1e-5);
    // 1/60 s is 16.67 ms, shown with one decimal.
    EXPECT_EQ(display->Line(), "16.7 ms (60 fps)");
    auto* label = object.GetComponentInChildren<engine::ui::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), "16.7 ms (60 fps)");
    EXPECT_FLOAT_EQ(label->fontSize, engine.GetScreen().height / 20.0f);

    performance->SwitchFPS();
    EXPECT_FALSE(display->Enabled());
    EXPECT_EQ(object.GetComponentInChildren<engine::ui::Text>(), nullptr);  // hidden
    performance->SwitchFPS();
    EXPECT_TRUE(display->Enabled());
    EXPECT_NE(object.GetComponentInChildren<engine::ui::Text>(), nullptr);
    EXPECT_EQ(object.GetComponents<vinto::core::Utils::FPSDisplay>().size(), 1u);
}

TEST_F(AdaptiveQualityTest, DepthTextureModeIsSetOnTheMainCameraWhenEnabled) {
    // The template names its components by string, so both types are registered before
    // Instantiate() looks them up.
    engine.GetComponentTypes().Register<CameraDepthTextureModeChanger>(
        "CameraDepthTextureModeChanger");
    engine.GetComponentTypes().Register<engine::render::Camera>("Camera");
    engine::Template source;
    source.path = "Test/Camera";
    source.file = "camera.json";
    // nlohmann::json reads a list made up of pairs that start with a string as an object and other
    // lists as an array, so "components" becomes an array of two objects.
    source.root = {{"name", "Main Camera"},
                   {"tag", "MainCamera"},
                   {"components",
                    {{{"type", "Camera"}},
                     {{"type", "CameraDepthTextureModeChanger"},
                      {"DepthTextureMode", "Depth|DepthNormals"}}}}};
    engine::Object& object = engine.Instantiate(source);
    auto* camera = object.GetComponent<engine::render::Camera>();
    auto* changer = object.GetComponent<CameraDepthTextureModeChanger>();
    EXPECT_EQ(camera->depthTextureMode, DepthMode::Depth | DepthMode::DepthNormals);

    changer->SetEnabled(false);
    // Clearing the camera while the changer is disabled means that the mode checked below can only
    // come from enabling it again.
    camera->depthTextureMode = DepthMode::None;
    changer->DepthTextureMode = DepthMode::MotionVectors;
    changer->SetEnabled(true);
    EXPECT_EQ(camera->depthTextureMode, DepthMode::MotionVectors);

    for (const nlohmann::json& bad : {nlohmann::json("Depth|Stencil"), nlohmann::json(9)}) {
        // Index 1 is the mode changer, the second entry of "components". The rest of the template
        // stays valid, so the error comes from this value.
        source.root["components"][1]["DepthTextureMode"] = bad;
        EXPECT_THROW(engine.Instantiate(source), engine::AssetError) << bad;
    }
}

}  // namespace
}  // namespace hexfall::test
