/*
 * These tests drive BotWatcher through the running game: input goes into the engine, a frame
 * ticks, and the camera target tells which bot is being watched. Most of them start from a lost
 * match with bots still standing, where the player may step through the bots, click one or fold
 * the result window away. The rest check that a player still in the match and a won match leave
 * nothing to watch or fold. Bots are named by their index in the director's list, which shrinks
 * when one falls, so an index holds only until the next fall.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/utils/scene_object_utils.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/level/level.hpp"
#include "game/match/bot_watcher.hpp"
#include "game/ui/result_window.hpp"
#include "tests/game/match/match_fixture.hpp"

namespace hexfall::test {
namespace {

using vinto::game::match::BotWatcher;

// The engine and the director come from MatchTest and stay null until Boot has run, so the helpers
// here need a booted game first.
class BotWatcherTest : public MatchTest {
  protected:
    /// A match in play with the player's character fallen out.
    void LoseWithBotsLeft() {
        Boot();
        PlayUntilStart();
        // The arena stands still from here: no bot falls unless a test drops it.
        Find("LevelContainer")->GetComponent<vinto::game::Level::Level>()->StopDestroy();
        // This has to follow PlayUntilStart, which waits for the last bot's Moveable to turn true.
        // Bots standing still keep the order of heights that Highest relies on.
        for (Character* bot : director->Bots())
            bot->Moveable = false;
        // Fall destroys the character's object at once, so the reference must not be used after
        // this call.
        Fall(*director->UserCharacter());
        Run(1.1);  // the director turns from the fallen player to a bot
        // Three is the least the hand-over test needs, as it uses the bots at 1 and 2. A failed
        // ASSERT leaves only this helper, not the test that called it.
        ASSERT_GE(director->Bots().size(), 3u);
    }

    [[nodiscard]] static engine::Object* Find(const std::string& path) {
        engine::Transform* found =
            vinto::core::Utils::SceneObjectUtils::FindDescendentTransformByPathOnRootTransform(
                path);
        return found ? &found->GetGameObject() : nullptr;
    }

    // The flag is set before the tick so that this very frame sees the press. It is not reset
    // here; the tests count on one press making one step.
    void Press(engine::Key key) {
        engine->GetInput().pressed[static_cast<int>(key)] = true;
        Frame();
    }
    void Press(const std::string& keyName) {
        engine->GetInput().pressedNames.push_back(keyName);
        Frame();
    }
    void PressPad(engine::GamepadButton button) {
        engine->GetInput().gamepad.pressed[static_cast<int>(button)] = true;
        Frame();
    }

    // Null while the camera follows nobody, as in the second between the player's fall and the
    // director's choice of a bot.
    [[nodiscard]] static engine::Object* Target() {
        return vinto::game::match::Cameras().CurrentCameraTarget.Get();
    }
    [[nodiscard]] engine::Object* Bot(std::size_t index) const {
        return &director->Bots().at(index)->GetGameObject();
    }
    // Gives -1 when the camera follows no bot, either because it has no target or because it is on
    // the player.
    [[nodiscard]] int TargetIndex() const {
        const auto bots = director->Bots();
        for (std::size_t i = 0; i < bots.size(); ++i)
            if (&bots[i]->GetGameObject() == Target())
                return static_cast<int>(i);
        return -1;
    }
    /// The bot the director's own rule picks: the highest one.
    [[nodiscard]] engine::Object* Highest() const {
        // The strict comparison keeps the earlier bot when two are equally high, which matches the
        // director's choice on ties. The result is null when no bot is left.
        engine::Object* highest = nullptr;
        for (auto* bot : director->Bots())
            if (!highest || bot->GetTransform().Position().y > highest->GetTransform().Position().y)
                highest = &bot->GetGameObject();
        return highest;
    }

    [[nodiscard]] static engine::Object* Pill() {
        engine::Transform* found =
            vinto::core::Utils::SceneObjectUtils::FindDescendentTransformByPathOnRootTransform(
                BotWatcher::STATUS_PATH);
        return found ? &found->GetGameObject() : nullptr;
    }
    [[nodiscard]] static std::string PillText() {
        return Pill()->GetComponentInChildren<engine::ui::Text>(true)->GetText();
    }
    [[nodiscard]] static BotWatcher& Watcher() { return *Registry().GetManager<BotWatcher>(); }
};

TEST_F(BotWatcherTest, KeysAndShoulderButtonsStepThroughTheBotsInOrderAndTheCameraFollows) {
    LoseWithBotsLeft();
    const int count = static_cast<int>(director->Bots().size());
    int expected = TargetIndex();
    ASSERT_GE(expected, 0) << "the director watches a bot after the loss";
    // One step more than there are bots proves the wrap-around: with 5 bots and a start at 0 the
    // targets are 1, 2, 3, 4, 0, 1.
    for (int step = 0; step < count + 1; ++step) {
        if (step % 2)
            Press(std::string("D"));
        else
            Press(engine::Key::Right);
        expected = (expected + 1) % count;
        ASSERT_EQ(TargetIndex(), expected) << "step " << step;
    }
    Press(engine::Key::Left);
    // Adding count first keeps the left side of % from going negative: from 0 with 5 bots, (0 + 5
    // - 1) % 5 gives 4.
    EXPECT_EQ(TargetIndex(), (expected + count - 1) % count);
    PressPad(engine::GamepadButton::RightShoulder);
    EXPECT_EQ(TargetIndex(), expected);
    // Two steps back by two different inputs, so from index 1 of 5 the target ends at (1 + 5 - 2)
    // % 5 = 4.
    PressPad(engine::GamepadButton::LeftShoulder);
    Press(std::string("A"));
    EXPECT_EQ(TargetIndex(), (expected + count - 2) % count);
    EXPECT_EQ(Watcher().ManualTarget(), Target());

    ASSERT_TRUE(Pill()->ActiveInHierarchy());
    const auto* watched = Target()->GetComponent<Character>();
    // The two escaped bytes are the UTF-8 middle dot. The player has fallen, so the players left
    // are just the bots.
    EXPECT_EQ(PillText(), "Watching " + watched->Name() + " \xC2\xB7 " + std::to_string(count) +
                              " players left");
}

TEST_F(BotWatcherTest, FiveIdleSecondsGiveTheCameraBackToTheHighestBot) {
    LoseWithBotsLeft();
    // A bot the director would not pick itself.
    do
        Press(engine::Key::Right);
    while (Target() == Highest());
    // The chosen bot is not the highest here, so the checks below can tell a kept choice from the
    // director's own.
    engine::Object* chosen = Target();
    Run(BotWatcher::IDLE_SECONDS - 0.5);
    EXPECT_EQ(Target(), chosen) << "the choice holds while the player is not idle long enough";
    // The idle time runs from the last press. With a limit of 5 seconds, 4.5 have passed and this
    // wait covers the remaining half with some to spare.
    ASSERT_TRUE(RunUntil([] { return Watcher().ManualTarget() == nullptr; }, 1.0));
    EXPECT_EQ(Target(), Highest());
}

TEST_F(BotWatcherTest, AWatchedBotThatFallsHandsOverToTheNextOne) {
    LoseWithBotsLeft();
    while (TargetIndex() != 1)
        Press(engine::Key::Right);
    // Taken before the fall: once bot 1 is gone, the bot now at 2 moves down to 1.
    engine::Object* next = Bot(2);
    Fall(*director->Bots().at(1));
    Frame();
    EXPECT_EQ(Target(), next);
    EXPECT_EQ(Watcher().ManualTarget(), next);
    // The director's own retarget a moment later keeps the player's choice.
    Run(1.5);
    EXPECT_EQ(Target(), next);
}

TEST_F(BotWatcherTest, NothingHappensWhileThePlayerIsStillInTheMatch) {
    Boot();
    Press(engine::Key::Right);
    EXPECT_FALSE(Pill()->ActiveSelf()) << "main menu";
    PlayUntilStart();
    engine::Object* user = &director->UserCharacter()->GetGameObject();
    // Right and Left alone would cancel out, so two more steps forward follow; a watcher that
    // reacted would not end where it began.
    Press(engine::Key::Right);
    Press(engine::Key::Left);
    Press(std::string("D"));
    PressPad(engine::GamepadButton::RightShoulder);
    EXPECT_EQ(Target(), user);
    EXPECT_EQ(Watcher().ManualTarget(), nullptr);
    EXPECT_FALSE(Pill()->ActiveSelf());
}

TEST_F(BotWatcherTest, AClickOnABotWatchesItUnlessTheClickIsOnTheResultWindow) {
    LoseWithBotsLeft();
    engine::Object* before = Target();
    // Any bot but the watched one, so that a click that works must change the target.
    engine::Object* bot = Bot(TargetIndex() == 0 ? 1 : 0);
    auto* camera = engine::render::Camera::Main(*engine);
    ASSERT_NE(camera, nullptr);
    auto click = [&] {
        // The middle of the car body's collider.
        const auto* body = bot->GetComponentInChildren<engine::physics::Collider>();
        // The collider's centre is local to its transform, so it goes to world space and then to
        // the screen. Each click works it out anew, since the camera may have moved since the last
        // one.
        const engine::Vec3 screen =
            camera->WorldToScreenPoint(body->GetTransform().TransformPoint(body->Center()));
        auto& input = engine->GetInput();
        input.pointerPresent = input.pointerPressed = input.pointerHeld = true;
        input.pointerPosition = {screen.x, screen.y};
        Frame();
        input.pointerHeld = false;
        Frame();
    };
    ASSERT_TRUE(Open<vinto::game::Ui::ResultWindow>());
    click();
    EXPECT_EQ(Target(), before) << "the window over the bot takes the click";
    vinto::game::match::Windows().CloseWindow<vinto::game::Ui::ResultWindow>();
    Run(1.0);  // the window's way out
    click();
    EXPECT_EQ(Target(), bot);
}

TEST_F(BotWatcherTest, TheResultFoldsAwayToWatchAndComesBackByKeyPadOrButton) {
    LoseWithBotsLeft();
    auto* window = engine->FindObjectOfType<vinto::game::Ui::ResultWindow>();
    ASSERT_NE(window, nullptr);
    const auto element = [window](const std::string& name) {
        engine::Transform* found = vinto::core::Utils::SceneObjectUtils::FindDescendentTransform(
            &window->GetTransform(), name);
        return found ? &found->GetGameObject() : nullptr;
    };
    // A missing object counts as not shown, so a false result alone does not prove that the name
    // exists.
    const auto shown = [&element](const std::string& name) {
        const engine::Object* found = element(name);
        return found && found->ActiveInHierarchy();
    };
    ASSERT_TRUE(shown("Panel"));
    ASSERT_TRUE(shown("FoldButton"));
    EXPECT_FALSE(shown("WatchHint"));

    Press(engine::Key::Tab);
    EXPECT_TRUE(window->Folded());
    EXPECT_FALSE(shown("Panel"));
    EXPECT_TRUE(shown("WatchHint")) << "the screen says how to watch";
    // Watching goes on as before while folded.
    const int before = TargetIndex();
    Press(engine::Key::Right);
    EXPECT_NE(TargetIndex(), before);
    // Enter brings the result back rather than leaving the match unseen.
    auto& ui = engine->GetSubsystem<engine::ui::UiSystem>();
    // The way on is pressed while folded, and must be taken as handled yet only unfold the window.
    ASSERT_TRUE(ui.PressWayOn());
    EXPECT_FALSE(window->Folded());
    EXPECT_TRUE(shown("Panel"));

    PressPad(engine::GamepadButton::Back);
    EXPECT_TRUE(window->Folded());
    // The same button also unfolds. Its handler is invoked directly, so no pointer position or hit
    // test is involved.
    element("FoldButton")->GetComponent<engine::ui::Button>()->onClick.Invoke();
    EXPECT_FALSE(window->Folded());
    EXPECT_FALSE(shown("WatchHint"));
    // Unfolded, Enter leads on as always.
    EXPECT_EQ(ui.WayOnButton()->GetGameObject().name, "ContinueButton");
}

TEST_F(BotWatcherTest, AWonResultHasNothingToFold) {
    Boot();
    PlayUntilStart();
    // With the player still standing, the fall of the last bot wins the match.
    BotsFallUntil(0);
    auto* window = engine->FindObjectOfType<vinto::game::Ui::ResultWindow>();
    ASSERT_NE(window, nullptr);
    Press(engine::Key::Tab);
    EXPECT_FALSE(window->Folded());
    const engine::Transform* fold = vinto::core::Utils::SceneObjectUtils::FindDescendentTransform(
        &window->GetTransform(), "FoldButton");
    // The button must exist but be inactive; without this check a renamed button would look like a
    // hidden one.
    ASSERT_NE(fold, nullptr);
    EXPECT_FALSE(fold->GetGameObject().ActiveInHierarchy());
}

}  // namespace
}  // namespace hexfall::test
