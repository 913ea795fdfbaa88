/*
 * Checks the ready-made transform tweens and the sequences that string tweens together. The By
 * tweens add a change on top of wherever the transform is, while the To tweens head for a fixed
 * goal. A tween handed to a sequence is played on the sequence's own time line: Append places it
 * after what is there, Join starts it together with the item before, and a callback fires when the
 * time line reaches it.
 */
#include "engine/tween/transform_tweens.hpp"

#include "engine/core/object.hpp"
#include "tests/engine/tween/tween_fixture.hpp"

namespace hexfall::test {
namespace {

using engine::Vec3;
using engine::tween::Ease;
using engine::tween::LoopType;

// Compares with a small tolerance, since rotations and repeatedly added offsets leave rounding
// errors.
void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// A tile's dip: down by a quarter and back, while something else moves it sideways.
TEST_F(TweenTest, RelativeYoyoMoveReturnsAndLetsOtherMotionThrough) {
    auto& tile = game.CreateObject("Tile");
    auto& t = tile.GetTransform();
    t.SetLocalPosition({1.0f, 2.0f, 3.0f});
    engine::tween::LocalMoveBy(t, {0.0f, -0.25f, 0.0f}, 0.25f)
        .SetLoops(2, LoopType::Yoyo)
        .SetEase(Ease::OutSine);
    game.Tick(0.25f);
    ExpectNear(t.LocalPosition(), {1.0f, 1.75f, 3.0f});
    // Moves x while the tween is half done. A tween that wrote whole positions from its remembered
    // start would put x back to 1 in the next frame.
    t.SetLocalPosition(t.LocalPosition() + Vec3{0.5f, 0.0f, 0.0f});
    Run(0.25f);
    ExpectNear(t.LocalPosition(), {1.5f, 2.0f, 3.0f});
}

TEST_F(TweenTest, RestartLoopOfAMoveByJumpsBack) {
    auto& t = game.CreateObject("Mover").GetTransform();
    // At 1.25 s the second pass is a quarter done: 2 * 0.25 = 0.5. If the passes added up, x would
    // be 2.5.
    engine::tween::MoveBy(t, {2.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear).SetLoops(2);
    Run(1.25f);
    ExpectNear(t.Position(), {0.5f, 0.0f, 0.0f});
}

TEST_F(TweenTest, RotateByHalfATurnFacesBackwards) {
    auto& t = game.CreateObject("Car").GetTransform();
    t.SetEulerAngles({0.0f, 90.0f, 0.0f});
    engine::tween::RotateBy(t, {0.0f, 180.0f, 0.0f}, 0.5f);
    Run(0.5f);
    // 90 + 180 = 270 degrees about y, which faces along negative x.
    ExpectNear(t.Forward(), {-1.0f, 0.0f, 0.0f});
}

TEST_F(TweenTest, ToTweensOfATransformEndExactly) {
    auto& t = game.CreateObject("Marker").GetTransform();
    t.SetLocalScale(Vec3{0.0f});
    engine::tween::ScaleTo(t, Vec3{1.0f}, 1.0f).SetEase(Ease::OutElastic);
    engine::tween::MoveTo(t, {0.0f, 4.0f, 0.0f}, 0.5f);
    engine::tween::RotateTo(t, {0.0f, 0.0f, 90.0f}, 0.5f);
    // The move and the turn end half way through this run and must hold their goals while the
    // elastic scale still rings.
    Run(1.0f);
    ExpectNear(t.LocalScale(), Vec3{1.0f});
    ExpectNear(t.Position(), {0.0f, 4.0f, 0.0f});
    // A quarter turn about z carries the up direction from positive y to negative x.
    ExpectNear(t.Up(), {-1.0f, 0.0f, 0.0f});
}

TEST_F(TweenTest, DestroyingTheObjectStopsItsTransformTweens) {
    auto& object = game.CreateObject("Cell");
    // Endless on purpose: nothing but the loss of its target can end it here.
    auto pulse = engine::tween::ScaleBy(object.GetTransform(), Vec3{0.1f}, 1.0f)
                     .SetLoops(-1, LoopType::Yoyo);
    Run(0.5f);
    game.DestroyImmediate(object);
    Run(0.5f);
    EXPECT_FALSE(pulse.IsActive());
}

TEST_F(TweenTest, SequencePlaysItsItemsInOrder) {
    auto& t = game.CreateObject("Mover").GetTransform();
    auto sequence = tweens.NewSequence();
    // The time line: first move 0 to 1 s with the value tween joined over 0 to 0.5 s, a gap until
    // 1.5 s, the callback there, and the second move from 1.5 to 2.5 s.
    sequence.Append(engine::tween::MoveTo(t, {1.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear))
        .Join(ValueTo(1.0f, 0.5f))
        .AppendInterval(0.5f)
        .AppendCallback([this] { events.push_back("halfway"); })
        .Append(engine::tween::MoveTo(t, {1.0f, 2.0f, 0.0f}, 1.0f).SetEase(Ease::Linear));
    sequence.OnComplete([this] { events.push_back("done"); });
    Run(0.5f);
    ExpectNear(t.Position(), {0.5f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(value, 1.0f);
    Run(1.0f);
    ExpectNear(t.Position(), {1.0f, 0.0f, 0.0f});
    EXPECT_EQ(events, (std::vector<std::string>{"halfway"}));
    Run(0.5f);
    // Sampled at 2 s, half way through the second move. x stays at 1 because that move reads its
    // start when its turn comes, not when it was made.
    ExpectNear(t.Position(), {1.0f, 1.0f, 0.0f});
    Run(0.5f);
    ExpectNear(t.Position(), {1.0f, 2.0f, 0.0f});
    EXPECT_EQ(events, (std::vector<std::string>{"halfway", "done"}));
}

TEST_F(TweenTest, RestartingSequenceRewindsItsItemsAndFiresCallbacksEachPass) {
    auto& t = game.CreateObject("Mover").GetTransform();
    auto sequence = tweens.NewSequence();
    sequence.Append(engine::tween::MoveTo(t, {1.0f, 0.0f, 0.0f}, 0.5f).SetEase(Ease::Linear))
        .Append(engine::tween::MoveTo(t, {1.0f, 1.0f, 0.0f}, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([this] { events.push_back("pass"); });
    sequence.SetLoops(2);
    Run(1.25f);
    ExpectNear(t.Position(), {0.5f, 0.0f, 0.0f});  // second pass, first move again
    EXPECT_EQ(events.size(), 1u);
    // Finishes the second pass at once: both moves go to their ends and the callback still ahead
    // on the time line fires, making two events.
    sequence.Kill(true);
    ExpectNear(t.Position(), {1.0f, 1.0f, 0.0f});
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(TweenTest, SequenceEndsWhenAnItemsTargetIsDestroyed) {
    auto& object = game.CreateObject("Mover");
    auto sequence = tweens.NewSequence();
    // The sequence is given no target itself; losing the target of its one item is enough to end
    // it, and without calling OnComplete.
    sequence.Append(engine::tween::MoveBy(object.GetTransform(), {1.0f, 0.0f, 0.0f}, 1.0f));
    sequence.OnComplete([this] { events.push_back("done"); });
    Run(0.25f);
    game.DestroyImmediate(object);
    Run(1.0f);
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace hexfall::test
