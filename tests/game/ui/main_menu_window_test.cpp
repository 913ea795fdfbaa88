/*
 * Opens the main menu at chosen attempt counts and checks which buttons, badges and panels show,
 * and how they react to videos, balance changes and name edits. The fixture supplies the game, the
 * static data document and the rewarded videos. Settings such as the ad fill and the document are
 * changed before Boot, while the attempt count is set just before the menu opens.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/input_field.hpp"
#include "game/ui/main_menu_window.hpp"
#include "tests/game/ui/windows_fixture.hpp"

namespace hexfall::test {
namespace {

using vinto::game::Ui::MainMenuWindow;

class MainMenuTest : public WindowsTest {
  protected:
    // The count is set first, because the menu picks its buttons from it on opening.
    engine::Object& OpenAfter(int attempts) {
        God().SetAttemptsCount(attempts);
        return Open<MainMenuWindow>(0);
    }
};

TEST_F(MainMenuTest, BoosterButtonsAppearAtTheirThresholdWithABadgeOnThatAttemptOnly) {
    Boot();
    // Punch from 3 attempts, jump from 4.
    struct Case {
        int attempts;
        bool punch, punchBadge, jump, jumpBadge;
    };
    // A badge lasts for one attempt: at 4 the punch button stays but its badge has moved on to the
    // jump button, and at 5 both buttons are plain.
    for (const Case& c : {Case{2, false, false, false, false}, Case{3, true, true, false, false},
                          Case{4, true, false, true, true}, Case{5, true, false, true, false}}) {
        SCOPED_TRACE("attempts " + std::to_string(c.attempts));
        engine::Object& menu = OpenAfter(c.attempts);
        EXPECT_EQ(Shown(menu, "PunchBoosterButton"), c.punch);
        EXPECT_EQ(Shown(menu, "PunchBoosterButton.RedBadge"), c.punchBadge);
        EXPECT_EQ(Shown(menu, "JumpBoosterButton"), c.jump);
        EXPECT_EQ(Shown(menu, "JumpBoosterButton.RedBadge"), c.jumpBadge);
        // The next case needs a newly opened menu, so this one is closed and given time to go.
        ui->CloseWindow<MainMenuWindow>();
        Run(0.2);
    }
}

TEST_F(MainMenuTest, AWatchedBoosterVideoHidesItsButtonAndAGivenUpOneLeavesIt) {
    Boot();
    // At 4 attempts both booster buttons are there, so hiding one can be told from hiding both.
    engine::Object& menu = OpenAfter(4);
    Click(menu, "PunchBoosterButton");
    EXPECT_EQ(rewarded->LastPlacement(), "punch_booster");
    WatchVideo();
    EXPECT_FALSE(Shown(menu, "PunchBoosterButton"));
    EXPECT_TRUE(Shown(menu, "JumpBoosterButton"));

    // The punch handlers went with the video: the jump video hides only the jump button.
    Click(menu, "JumpBoosterButton");
    EXPECT_EQ(rewarded->LastPlacement(), "jump_booster");
    WatchVideo();
    EXPECT_FALSE(Shown(menu, "JumpBoosterButton"));
    // Both videos are over, so a handler still attached here would react to a later video.
    EXPECT_FALSE(rewarded->OnRewardedShown.HasListeners());
}

TEST_F(MainMenuTest, AVideoThatNeverComesLeavesTheButtonAndBadgeAsTheyWere) {
    // Chosen before Boot, so that the ads start up without a video to offer.
    fill = engine::services::AdFill::Never;
    Boot();
    engine::Object& menu = OpenAfter(3);
    Click(menu, "PunchBoosterButton");
    GiveUpWaiting();
    EXPECT_TRUE(Shown(menu, "PunchBoosterButton"));
    EXPECT_TRUE(Shown(menu, "PunchBoosterButton.RedBadge"));
    // Giving up must detach the success and the failure handler alike, although neither led to a
    // reward.
    EXPECT_FALSE(rewarded->OnRewardedShown.HasListeners());
    EXPECT_FALSE(rewarded->OnRewardedFailed.HasListeners());
}

TEST_F(MainMenuTest, WithTheShopOffTheMoneyPanelAndShopButtonAreHidden) {
    // The shop is switched off in the data before the game loads it.
    document["ShopData"]["IsEnabled"] = false;
    Boot();
    engine::Object& menu = OpenAfter(1);
    EXPECT_FALSE(Shown(menu, "MoneyPanel"));
    EXPECT_FALSE(Shown(menu, "ShopButton"));
    EXPECT_FALSE(Shown(menu, "NoAdsButton"));
}

TEST_F(MainMenuTest, TheMoneyPanelShowsWithTheShopAndTheWindowsThatDoNotExistStayHidden) {
    Boot();
    engine::Object& menu = OpenAfter(1);
    EXPECT_TRUE(Shown(menu, "MoneyPanel"));
    EXPECT_TRUE(Shown(menu, "ShopButton"));
    EXPECT_FALSE(Shown(menu, "SettingsButton"));
    // The change makes an open menu refresh, which must not bring the hidden button back.
    God().SetResourceAmount("Gold", Gold() + 5);  // any change of the record
    EXPECT_FALSE(Shown(menu, "NoAdsButton"));
}

TEST_F(MainMenuTest, TheShopBadgeFollowsWhatCanBeUnlocked) {
    Boot();
    engine::Object& menu = OpenAfter(1);
    EXPECT_FALSE(Shown(menu, "ShopButton.RedBadge")) << "a random skin costs 100 Gold";
    // Exactly the price is enough, and the badge has to appear in the menu that is already open.
    God().SetResourceAmount("Gold", 100);
    EXPECT_TRUE(Shown(menu, "ShopButton.RedBadge"));
}

TEST_F(MainMenuTest, EveryEditOfTheNicknameIsWrittenToTheRecord) {
    Boot();
    // Set before the subscription below, so this name is not among the recorded edits.
    God().SetName("Ann");
    engine::Object& menu = OpenAfter(1);
    auto* field =
        Find(menu, "UserNameInputField")->GetGameObject().GetComponent<engine::ui::InputField>();
    EXPECT_EQ(field->GetText(), "Ann");
    std::vector<std::string> written;
    God().UserNameChangedEvent.Subscribe([&](const std::string& name) { written.push_back(name); });
    for (const char* text : {"An", "A", "", " Bo "})
        field->SetText(text);
    // Texts arrive unaltered: the empty one is accepted and the spaces around "Bo" are kept.
    EXPECT_EQ(written, (std::vector<std::string>{"An", "A", "", " Bo "}));
    EXPECT_EQ(God().Name(), " Bo ");
}

TEST_F(MainMenuTest, ContinueClosesTheMenu) {
    Boot();
    engine::Object& menu = OpenAfter(1);
    Click(menu, "ContinueButton");
    EXPECT_FALSE(ui->HasWindow<MainMenuWindow>());
    Run(0.5);
    // A handler left behind by the closed menu would run on this change.
    God().SetResourceAmount("Gold", 100);  // nobody left listening from the closed menu
}

}  // namespace
}  // namespace hexfall::test
