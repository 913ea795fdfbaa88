/*
 * Checks how the tween engine copes when a target is destroyed, a setter or callback throws, or a
 * handle outlives its tween. Each test makes tweens through the fixture, advances whole frames,
 * then reads the handles, the recorded events and the captured log. The settings passed to Init
 * decide whether a failure is logged or thrown.
 */
#include <stdexcept>

#include "tests/engine/tween/tween_fixture.hpp"

namespace hexfall::test {
namespace {

using engine::tween::Ease;
using engine::tween::LogBehaviour;

// The tweened float lives inside the component, so the lambdas that capture the component's
// pointer must not run once its object is destroyed.
class Holder : public engine::Component {
  public:
    float alpha = 1.0f;
};

TEST_F(TweenTest, TweenIsKilledSilentlyWhenItsTargetIsDestroyed) {
    auto& object = game.CreateObject("Holder");
    auto* holder = object.AddComponent<Holder>();
    auto tween = tweens
                     .To([holder] { return holder->alpha; },
                         [holder](float a) { holder->alpha = a; }, 0.0f, 1.0f)
                     .SetTarget(*holder)
                     .OnComplete([this] { events.push_back("complete"); });
    Run(0.5f);
    game.DestroyImmediate(object);
    Run(1.0f);  // a step here would write through a dangling pointer
    EXPECT_FALSE(tween.IsActive());
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(logs.Lines().empty());  // errors only: a dead target is not an error
}

TEST_F(TweenTest, DeadTargetIsReportedAsAWarningWhenWarningsAreLogged) {
    tweens.Init({.logBehaviour = LogBehaviour::Default});
    auto& object = game.CreateObject("Holder");
    tweens.Interval(1.0f).SetTarget(object);
    game.Destroy(object);  // gone at the end of this frame
    // Two frames of 0.125 s: the object goes at the end of the first, so a whole frame still
    // follows its removal.
    Run(0.25f);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning), 1);
}

TEST_F(TweenTest, KillCompletingADeadTargetsTweenOnlyStopsIt) {
    auto& object = game.CreateObject("Holder");
    auto* holder = object.AddComponent<Holder>();
    auto tween = tweens
                     .To([holder] { return holder->alpha; },
                         [holder](float a) { holder->alpha = a; }, 0.0f, 1.0f)
                     .SetTarget(object)
                     .OnComplete([this] { events.push_back("complete"); });
    game.DestroyImmediate(object);
    // On a live target Kill(true) would write the end value and call OnComplete; here that write
    // would go through the destroyed holder.
    tween.Kill(true);
    EXPECT_TRUE(events.empty());
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweens) {
    auto& a = game.CreateObject("A");
    auto& b = game.CreateObject("B");
    auto first = ValueTo(1.0f, 1.0f).SetTarget(a).OnComplete([this] { events.push_back("a"); });
    auto second = tweens.Interval(1.0f).SetTarget(a);
    auto other = tweens.Interval(1.0f).SetTarget(b);
    // The result counts the stopped tweens: two belong to a. Completing works at once, so value
    // and the event are there without a frame being run.
    EXPECT_EQ(tweens.Kill(a, true), 2);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"a"}));
    EXPECT_FALSE(second.IsActive());
    EXPECT_TRUE(other.IsActive());
}

TEST_F(TweenTest, SafeModeKillsAFailingTweenAndTheOthersGoOn) {
    tweens.To([] { return 0.0f; }, [](float) { throw std::runtime_error("setter broke"); }, 1.0f,
              1.0f);
    tweens.Interval(0.25f).OnComplete([] { throw std::runtime_error("callback broke"); });
    ValueTo(1.0f, 1.0f);
    Run(1.0f);
    EXPECT_FLOAT_EQ(value, 1.0f);
    // One error for each failing tween over eight frames: had the throwing setter stayed alive, it
    // would have logged again in later frames.
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 2);
    EXPECT_TRUE(logs.Contains("setter broke"));
    EXPECT_TRUE(logs.Contains("callback broke"));
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, WithoutSafeModeAFailureLeavesTheFrame) {
    tweens.Init({.safeMode = false});
    // With no length to wait for, the callback throws in the very next frame, and the exception
    // must come out of Tick.
    tweens.Interval(0.0f).OnComplete([] { throw std::runtime_error("callback broke"); });
    EXPECT_THROW(game.Tick(0.125f), std::runtime_error);
}

TEST_F(TweenTest, RecycledStorageNeverAnswersToAnOldHandle) {
    tweens.Init({.recycleTweens = true});
    auto old = tweens.Interval(0.125f);
    Run(0.25f);  // ends; its storage goes back to the pool
    ASSERT_FALSE(old.IsActive());
    auto fresh = ValueTo(1.0f, 1.0f);
    old.Kill();
    // If this reached the tween now in the pool's storage, a five second delay would hold value at
    // 0 below.
    old.SetDelay(5.0f);
    EXPECT_TRUE(fresh.IsActive());
    Run(0.5f);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

}  // namespace
}  // namespace hexfall::test
