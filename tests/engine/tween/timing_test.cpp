/*
 * Checks when tweens move, what values they pass through and when their callbacks fire. A tween
 * first uses up its delay, then reads its start value and calls OnStart, plays its passes, and
 * calls OnComplete once at the end. Most tests drive the fixture's float and step frames of 0.125
 * s, a fraction that binary floats hold exactly, so durations that are multiples of it end right
 * on a frame.
 */
#include <cmath>

#include "tests/engine/tween/tween_fixture.hpp"

namespace hexfall::test {
namespace {

using engine::tween::Clock;
using engine::tween::Ease;
using engine::tween::LoopType;

TEST(EaseTest, EndPointsAndMidpoints) {
    struct Case {
        Ease ease;
        float middle;
    };
    // Middles worked out at t = 0.5: OutQuad is 1 - 0.5 * 0.5 = 0.75, OutSine is sin(45 degrees) =
    // sqrt(0.5), and OutElastic is 1 + 0.5 / 32 = 1.015625. Default has to match OutQuad.
    const Case cases[] = {
        {Ease::Linear, 0.5f},          {Ease::OutQuad, 0.75f},
        {Ease::Default, 0.75f},        {Ease::OutSine, std::sqrt(0.5f)},
        {Ease::OutElastic, 1.015625f},  // overshoots, then rings back
    };
    for (const auto& c : cases) {
        // Adds the ease's number to a failure message, since the loop's checks share the same
        // lines.
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_FLOAT_EQ(engine::tween::Evaluate(c.ease, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(engine::tween::Evaluate(c.ease, 1.0f), 1.0f);
        EXPECT_NEAR(engine::tween::Evaluate(c.ease, 0.5f), c.middle, 1e-5f);
    }
}

TEST_F(TweenTest, DefaultEaseIsTheSettingsDefault) {
    // Calls To directly because ValueTo sets a linear ease, which would hide the default.
    auto tween = tweens.To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(value, 0.75f);  // OutQuad at half time
    EXPECT_TRUE(tween.IsActive());
}

TEST_F(TweenTest, ReachesTheEndAfterItsDurationAndCompletesOnce) {
    value = 2.0f;
    auto tween = ValueTo(6.0f, 1.0f).OnComplete([this] { events.push_back("complete"); });
    Run(0.5f);
    // Half of the way from 2 to 6: 2 + 4 * 0.5 = 4.
    EXPECT_FLOAT_EQ(value, 4.0f);
    Run(0.375f);
    EXPECT_TRUE(events.empty());
    Run(0.125f);
    EXPECT_FLOAT_EQ(value, 6.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"complete"}));
    EXPECT_FALSE(tween.IsActive());
    // Further frames after the end must neither call OnComplete again nor keep the tween in the
    // count.
    Run(1.0f);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

class Starter : public engine::Component {
  public:
    std::function<void()> onUpdate;
    void Update() override {
        // The exchange empties the member before the call, so the function runs in one frame only,
        // and the moved-out copy stays alive while it runs.
        if (onUpdate)
            std::exchange(onUpdate, nullptr)();
    }
};

// A tween made inside a frame must not be charged for time that passed before it existed.
TEST_F(TweenTest, TweenCreatedDuringAFrameStepsFromTheNextFrame) {
    auto* starter = game.CreateObject("Starter").AddComponent<Starter>();
    starter->onUpdate = [this] { ValueTo(1.0f, 0.5f); };
    game.Tick(0.125f);
    EXPECT_FLOAT_EQ(value, 0.0f);
    Run(0.25f);
    // 0.25 s of 0.5 s gives 0.5; charging the creating frame as well would give 0.375 / 0.5 =
    // 0.75.
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenTest, DelayHoldsTheStartAndStartValuesAreReadWhenItEnds) {
    auto tween = ValueTo(10.0f, 1.0f).SetDelay(0.5f).OnStart([this] {
        events.push_back("start at " + std::to_string(value));
    });
    Run(0.25f);
    value = 6.0f;  // changed during the delay: the tween starts from here
    EXPECT_FALSE(tween.IsPlaying());
    Run(0.25f);
    EXPECT_EQ(events, (std::vector<std::string>{"start at 6.000000"}));
    EXPECT_TRUE(tween.IsPlaying());
    Run(0.5f);
    // Half way from 6 to 10. Had the start been read at creation, the value would be 5, half way
    // from 0 to 10.
    EXPECT_FLOAT_EQ(value, 8.0f);
}

TEST_F(TweenTest, TimeLeftOverFromTheDelayCountsTowardsTheTween) {
    ValueTo(1.0f, 1.0f).SetDelay(0.25f);
    // A single long frame, so that the delay ends inside it: 0.3125 - 0.25 leaves 0.0625 s, which
    // a linear one second tween turns into 0.0625.
    game.Tick(0.3125f);
    EXPECT_FLOAT_EQ(value, 0.0625f);
}

TEST_F(TweenTest, IntervalIsADelayedCall) {
    tweens.Interval(0.5f).OnComplete([this] { events.push_back("due"); });
    Run(0.375f);
    EXPECT_TRUE(events.empty());
    Run(0.125f);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(TweenTest, RestartLoopsStartEachPassAgain) {
    ValueTo(1.0f, 1.0f).SetLoops(3).OnComplete([this] { events.push_back("complete"); });
    // 1.25 s is a quarter into the second pass, and 2.5 s is half way through the third.
    // OnComplete waits for the last pass, after which the value rests at the end instead of
    // jumping back.
    Run(1.25f);
    EXPECT_FLOAT_EQ(value, 0.25f);
    Run(1.25f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_TRUE(events.empty());
    Run(0.5f);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(TweenTest, YoyoLoopsGoBackTheWayTheyCame) {
    // Loops count single passes, not round trips: two of them go there and back once, so the tween
    // finishes at its start value.
    auto tween = ValueTo(1.0f, 1.0f).SetLoops(2, LoopType::Yoyo);
    Run(0.75f);
    EXPECT_FLOAT_EQ(value, 0.75f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(value, 0.75f);  // 0.25 s into the way back
    Run(0.75f);
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, EndlessYoyoKeepsGoingUntilKilledAndCompletesAtTheEndValue) {
    auto tween = ValueTo(1.0f, 1.0f).SetLoops(-1, LoopType::Yoyo).OnComplete([this] {
        events.push_back("complete");
    });
    Run(101.25f, 0.25f);  // 101 passes: the 102nd plays back
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FLOAT_EQ(value, 0.75f);
    // The pass in progress leads back to 0, yet completing an endless yoyo goes to the tween's end
    // value, 1.
    tween.Kill(true);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, KillWithoutCompletingLeavesTheValueAndSkipsCompletion) {
    auto tween = ValueTo(1.0f, 1.0f).OnComplete([this] { events.push_back("complete"); });
    Run(0.5f);
    tween.Kill();
    Run(1.0f);
    // Half a second was played before the kill; the later frames must not move the value.
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, KillCompletingJumpsToTheEndOnceEvenFromTheDelay) {
    auto tween = ValueTo(4.0f, 1.0f)
                     .SetDelay(1.0f)
                     .SetLoops(3)
                     .OnStart([this] { events.push_back("start"); })
                     .OnComplete([this] { events.push_back("complete"); });
    Run(0.5f);
    // The delay is still running, so OnStart has not fired yet: completing calls it first, then
    // OnComplete, and skips the three loops. The second Kill finds the tween ended and does
    // nothing.
    tween.Kill(true);
    tween.Kill(true);
    EXPECT_FLOAT_EQ(value, 4.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "complete"}));
}

TEST_F(TweenTest, KillInsideItsOwnCallbackIsSafe) {
    // Declared ahead of the assignment so that the setter can capture it by reference and reach
    // the handle once the tween exists.
    engine::tween::Tween tween;
    tween = tweens
                .To([this] { return value; },
                    [&](float v) {
                        value = v;
                        // First true at 0.5, in the fourth frame. Completing writes the end value
                        // through this same setter, so Kill is entered again with v = 1; the
                        // single event below shows that the nested call does not complete the
                        // tween twice.
                        if (v > 0.4f)
                            tween.Kill(true);
                    },
                    1.0f, 1.0f)
                .SetEase(Ease::Linear)
                .OnComplete([this] { events.push_back("complete"); });
    Run(1.0f);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(TweenTest, GameTimeStopsAtTimeScaleZeroRealTimeDoesNot) {
    float real = 0.0f;
    tweens.To([&] { return real; }, [&](float v) { real = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUpdate(Clock::Real);
    ValueTo(1.0f, 1.0f);
    // The time scale slows or stops the game clock only. At 0.5, one real second is half a game
    // second, which moves value to 0.5 later on.
    game.GetTime().timeScale = 0.0f;
    Run(1.0f);
    EXPECT_FLOAT_EQ(real, 1.0f);
    EXPECT_FLOAT_EQ(value, 0.0f);
    game.GetTime().timeScale = 0.5f;
    Run(1.0f);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenTest, RealTimeDelayRunsDuringAPause) {
    tweens.Interval(0.5f).SetUpdate(Clock::Real).OnComplete([this] { events.push_back("due"); });
    tweens.Interval(0.5f).OnComplete([this] { events.push_back("game due"); });
    game.GetTime().timeScale = 0.0f;
    Run(0.5f);
    // Both intervals have the same length, but the game clock stood still, so only the real one is
    // due.
    EXPECT_EQ(events, (std::vector<std::string>{"due"}));
}

TEST_F(TweenTest, OnCompleteCanStartTheNextTween) {
    // The callback runs inside a frame, so the new tween starts stepping in the next one: value is
    // still 1 after the first Run and is back at 0 half a second later.
    ValueTo(1.0f, 0.5f).OnComplete([this] { ValueTo(0.0f, 0.5f); });
    Run(0.5f);
    EXPECT_FLOAT_EQ(value, 1.0f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(value, 0.0f);
}

TEST_F(TweenTest, FadeKeepsAlphaWithinRange) {
    float alpha = 0.0f;
    // Keeps the peak, because an overshoot would be gone again by the time the tween ends.
    float highest = 0.0f;
    tweens
        .Fade([&] { return alpha; },
              [&](float a) {
                  alpha = a;
                  highest = std::max(highest, a);
              },
              1.0f, 1.0f)
        .SetEase(Ease::OutElastic);
    // Short frames sample the elastic curve closely enough to meet its overshoot, which would push
    // highest above 1 without the clamp.
    Run(1.0f, 1.0f / 64);
    EXPECT_FLOAT_EQ(highest, 1.0f);
    EXPECT_FLOAT_EQ(alpha, 1.0f);
}

}  // namespace
}  // namespace hexfall::test
