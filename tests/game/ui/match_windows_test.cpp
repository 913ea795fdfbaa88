/*
 * Checks the windows laid over a match: the countdown, the tutorial hint and the wait for players.
 * Each test boots the game, opens a window and advances time by set amounts, then reads the label
 * or asks whether the window is still open. The countdown is checked just before and just after
 * its 4-second end, so the amounts passed to Run() add up and changing one shifts the checks that
 * follow.
 */
#include <gtest/gtest.h>

#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/ui/start_window.hpp"
#include "game/ui/tutorial_window.hpp"
#include "game/ui/waiting_players_window.hpp"
#include "tests/game/ui/windows_fixture.hpp"

namespace hexfall::test {
namespace {

using vinto::game::Ui::StartWindow;
using vinto::game::Ui::TutorialWindow;
using vinto::game::Ui::WaitingPlayersWindow;

class MatchWindowsTest : public WindowsTest {};

TEST_F(MatchWindowsTest, TheStartWindowClosesItselfFourGameSecondsAfterItOpened) {
    Boot();
    engine::Object& window = Open<StartWindow>();
    EXPECT_EQ(TextOf(window, "Countdown"), "3") << "from the first frame: no empty disc";
    // The stops fall at 0.6, 1.6, 2.6 and 3.6 s, away from the moments the text changes. The last
    // two, 3.96 and 4.02 s, lie on either side of the end.
    Run(0.6);
    EXPECT_EQ(TextOf(window, "Countdown"), "3");
    Run(1.0);
    EXPECT_EQ(TextOf(window, "Countdown"), "2");
    Run(1.0);
    EXPECT_EQ(TextOf(window, "Countdown"), "1");
    Run(1.0);
    EXPECT_EQ(TextOf(window, "Countdown"), "<color=#33C77A><size=70%>GO!</size></color>");
    Run(0.36);  // 3.96 s
    EXPECT_TRUE(ui->HasWindow<StartWindow>());
    Run(0.06);
    EXPECT_FALSE(ui->HasWindow<StartWindow>());
}

TEST_F(MatchWindowsTest, ACountdownThatOpensLateIsRunOnToEndWhenItWouldHave) {
    Boot();
    engine::Object& window = Open<StartWindow>();
    Run(0.2);
    // Opened 1.6 s after the countdown began elsewhere: 1.8 s in, "2" is due.
    window.GetComponent<StartWindow>()->SkipAhead(1.6);
    EXPECT_EQ(TextOf(window, "Countdown"), "2");
    // The text changes on the half second: 2.49 s still shows "2" and 2.51 s shows "1". Skipping
    // ahead has to move both the text and the closing time.
    Run(0.69);  // 2.49 s
    EXPECT_EQ(TextOf(window, "Countdown"), "2");
    Run(0.02);
    EXPECT_EQ(TextOf(window, "Countdown"), "1");
    Run(1.0);  // 3.51 s
    EXPECT_EQ(TextOf(window, "Countdown"), "<color=#33C77A><size=70%>GO!</size></color>");
    Run(0.45);  // 3.96 s
    EXPECT_TRUE(ui->HasWindow<StartWindow>());
    Run(0.06);
    EXPECT_FALSE(ui->HasWindow<StartWindow>());

    // Past its end it shows the last text and closes at once.
    engine::Object& late = Open<StartWindow>();
    late.GetComponent<StartWindow>()->SkipAhead(3.7);
    EXPECT_EQ(TextOf(late, "Countdown"), "<color=#33C77A><size=70%>GO!</size></color>");
    // 3.7 s skipped and 0.36 s run make 4.06 s, just beyond the 4 seconds the window stays open.
    Run(0.36);
    EXPECT_FALSE(ui->HasWindow<StartWindow>());
}

/// At every UI size the countdown's texts and "Get ready!" stay on one line inside their
/// boxes (the pop-in scale aside, which settles within 0.3 s).
TEST_F(MatchWindowsTest, TheCountdownTextsFitOnOneLineAtEveryUiSize) {
    Boot();
    auto& system = engine->GetSubsystem<engine::ui::UiSystem>();
    // Whole percents keep the steps exact; 75 to 150 in steps of 5 gives 16 sizes.
    for (int percent = 75; percent <= 150; percent += 5) {
        SCOPED_TRACE(testing::Message() << "UI size " << percent << " %");
        system.SetUiScale(static_cast<float>(percent) / 100.0f);
        engine::Object& window = Open<StartWindow>();
        for (double at : {0.0, 1.0, 1.0, 1.0, 1.0}) {  // 3, 3, 2, 1, GO!, each settled
            Run(at);
            // The first stop runs for 0.0 s, so this frame gives the new window an update before
            // its layout is measured.
            Frames(1);
            for (const char* path : {"Countdown", "Caption.Text"}) {
                SCOPED_TRACE(path + (" \"" + TextOf(window, path) + "\""));
                auto* label = Find(window, path)->GetGameObject().GetComponent<engine::ui::Text>();
                const engine::text::TextLayout& layout = label->Layout();
                const engine::Rect box =
                    label->GetGameObject().GetComponent<engine::ui::RectTransform>()->ScreenRect();
                EXPECT_EQ(layout.lines.size(), 1u);
                // Half a pixel of slack allows for rounding in the text measurement.
                EXPECT_LE(layout.size.x, box.width + 0.5f);
                EXPECT_LE(layout.size.y, box.height + 0.5f);
            }
        }
        ui->CloseWindow<StartWindow>();
        Run(0.5);
    }
}

TEST_F(MatchWindowsTest, TheStartWindowCountsGameTime) {
    Boot();
    Open<StartWindow>();
    engine->GetTime().timeScale = 0.5f;
    // At half speed 6.0 s of running is 3 s of game time; 2.1 s more makes 4.05 s, past the end.
    Run(6.0);
    EXPECT_TRUE(ui->HasWindow<StartWindow>()) << "3 game seconds so far";
    Run(2.1);
    EXPECT_FALSE(ui->HasWindow<StartWindow>());
}

TEST_F(MatchWindowsTest, AStartWindowClosedEarlyLeavesItsSuccessorOpen) {
    Boot();
    Open<StartWindow>();
    Run(3.0);
    ui->CloseWindow<StartWindow>();
    Run(0.1);  // the first one is still fading out
    Open<StartWindow>();
    // The first window opened 4.6 s ago, so its own closing time has passed, while the second is
    // only 1.5 s old. Another 2.6 s brings the second to 4.1 s.
    Run(1.5);
    EXPECT_TRUE(ui->HasWindow<StartWindow>()) << "the first window's self-close is gone with it";
    Run(2.6);
    EXPECT_FALSE(ui->HasWindow<StartWindow>());
}

TEST_F(MatchWindowsTest, TheOverlaysLeaveTheArenaUnshadedAndClosingOneNotOpenDoesNothing) {
    Boot();
    // Nothing is open yet, so this call has to pass without effect.
    ui->CloseWindow<TutorialWindow>();
    engine::Object& tutorial = Open<TutorialWindow>();
    engine::Object& waiting = Open<WaitingPlayersWindow>();
    EXPECT_FALSE(tutorial.GetComponent<TutorialWindow>()->GetNeedUpdateShield());
    EXPECT_FALSE(waiting.GetComponent<WaitingPlayersWindow>()->GetNeedUpdateShield());
    EXPECT_TRUE(Shown(tutorial, "Hint"));
    EXPECT_TRUE(Shown(waiting, "Spinner"));
    ui->CloseWindow<TutorialWindow>();
    ui->CloseWindow<WaitingPlayersWindow>();
    // Asked without running a frame: a closed window stops counting as open at once, even if it is
    // still fading.
    EXPECT_FALSE(ui->HasWindow<TutorialWindow>());
    EXPECT_FALSE(ui->HasWindow<WaitingPlayersWindow>());
}

}  // namespace
}  // namespace hexfall::test
