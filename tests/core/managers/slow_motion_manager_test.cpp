/*
 * Checks that slow motion eases the engine's time scale to a target and keeps the physics step in
 * proportion. The fixture gives the engine an unusual normal scale before the manager's first
 * frame, and Run then advances fixed ticks and checks the step after each one. The tests cover
 * complete changes, requests that replace or leave a running one, and changes of zero length.
 */
#include <gtest/gtest.h>

#include "core/managers/slow_motion_manager.hpp"
#include "engine/core/engine.hpp"
#include "engine/tween/tweens.hpp"

namespace hexfall::test {
namespace {

using vinto::core::Managers::SlowMotionManager;

class SlowMotionTest : public ::testing::Test {
  protected:
    SlowMotionTest() {
        // Must be set before the first tick, when the manager takes its normal scale. A value
        // other than 1 shows that this scale is restored, not a fixed 1.
        e.GetTime().timeScale = kNormalScale;
        slowMotion = e.CreateObject("Registry").AddComponent<SlowMotionManager>();
        e.Tick(0.02f);  // its first frame: the normal scale and step are taken
    }
    void Run(double seconds) {
        // The small margin absorbs rounding in the summed steps, so 0.5 s gives 25 ticks and not
        // 26.
        for (double t = 0; t < seconds - 1e-9; t += 0.02) {
            e.Tick(0.02f);
            ASSERT_FLOAT_EQ(Time().fixedDeltaTime, kNormalStep * Time().timeScale)
                << "the physics step follows the scale on every step of a change";
        }
    }
    engine::Time& Time() { return e.GetTime(); }

    static constexpr float kNormalScale = 0.8f;
    static constexpr float kNormalStep = 0.02f;
    engine::Engine e;
    SlowMotionManager* slowMotion = nullptr;
};

TEST_F(SlowMotionTest, EachOperationEasesToItsScaleOverRealSeconds) {
    slowMotion->EnableSlowMotion(1.0f);
    Run(0.5);
    EXPECT_LT(Time().timeScale, kNormalScale);
    EXPECT_GT(Time().timeScale, 0.05f);
    Run(0.6);
    EXPECT_FLOAT_EQ(Time().timeScale, 0.05f);

    slowMotion->FullStop(0.5f);
    Run(0.6);
    EXPECT_FLOAT_EQ(Time().timeScale, 0.0f);
    EXPECT_FLOAT_EQ(Time().fixedDeltaTime, 0.0f);

    // Starts from scale 0, so the change can progress only on real time.
    slowMotion->DisableSlowMotion(0.5f);
    Run(0.6);
    EXPECT_FLOAT_EQ(Time().timeScale, kNormalScale) << "back to the scale of the first frame";
    EXPECT_FLOAT_EQ(Time().fixedDeltaTime, kNormalStep * kNormalScale);
}

TEST_F(SlowMotionTest, AskingForTheScaleInForceLeavesARunningChangeAlone) {
    slowMotion->EnableSlowMotion(1.0f);
    // The change has not taken a step yet, so the normal scale is still in force.
    slowMotion->DisableSlowMotion(0.0f);
    // Outlasts the 1 s change, which must still reach its target.
    Run(1.1);
    EXPECT_FLOAT_EQ(Time().timeScale, 0.05f);
}

TEST_F(SlowMotionTest, ASecondRequestReplacesTheRunningChange) {
    slowMotion->EnableSlowMotion(2.0f);
    Run(0.5);
    slowMotion->FullStop(0.5f);
    EXPECT_EQ(engine::tween::Tweens::Of(e).ActiveCount(), 1u);
    Run(0.6);
    EXPECT_FLOAT_EQ(Time().timeScale, 0.0f);
    // Brings the total to 2.1 s, past the end of the replaced 2 s change, so any late effect of it
    // would show.
    Run(1.0);
    EXPECT_FLOAT_EQ(Time().timeScale, 0.0f) << "the first change no longer runs";
}

TEST_F(SlowMotionTest, AZeroDurationAppliesAtOnceAndStopsARunningChange) {
    slowMotion->FullStop(0.0f);
    EXPECT_FLOAT_EQ(Time().timeScale, 0.0f);
    EXPECT_FLOAT_EQ(Time().fixedDeltaTime, 0.0f);

    slowMotion->DisableSlowMotion(1.0f);
    Run(0.3);
    slowMotion->EnableSlowMotion(0.0f);
    EXPECT_FLOAT_EQ(Time().timeScale, 0.05f);
    EXPECT_FLOAT_EQ(Time().fixedDeltaTime, kNormalStep * 0.05f);
    // The stopped change had 0.7 s left; this runs beyond that.
    Run(1.0);
    EXPECT_FLOAT_EQ(Time().timeScale, 0.05f);
}

}  // namespace
}  // namespace hexfall::test
