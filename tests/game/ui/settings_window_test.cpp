#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/device/sound_manager.hpp"
#include "core/device/vibro_manager.hpp"
#include "game/ui/settings_window.hpp"
#include "tests/game/ui/windows_fixture.hpp"

namespace hexfall::test {
namespace {

using vinto::game::Ui::SettingsWindow;

class SettingsWindowTest : public WindowsTest {
  protected:
    vinto::core::Sound::SoundManager& Sounds() {
        return *registry->GetManager<vinto::core::Sound::SoundManager>();
    }
};

TEST_F(SettingsWindowTest, EachSwitchFlipsItsSettingAndItsIconsFollowEachPress) {
    struct Case {
        const char* button;
        std::function<bool()> enabled;
    };
    Boot();
    const std::vector<Case> cases{
        {"SoundButton", [this] { return !Sounds().GetSoundMuted(); }},
        {"VibroButton", [this] { return vibro->Enabled(); }},
    };
    engine::Object& window = Open<SettingsWindow>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const std::string button = c.button;
        const bool start = c.enabled();
        for (bool expected : {!start, start}) {
            Click(window, button);
            EXPECT_EQ(c.enabled(), expected);
            EXPECT_EQ(Shown(window, button + ".EnabledIcon"), expected);
            EXPECT_EQ(Shown(window, button + ".DisabledIcon"), !expected);
        }
    }
}

TEST_F(SettingsWindowTest, TheSoundSwitchLeavesTheMusicAloneAndIsStored) {
    Boot();
    const bool music = Sounds().GetMusicMuted();
    engine::Object& window = Open<SettingsWindow>();
    Click(window, "SoundButton");
    EXPECT_TRUE(Sounds().GetSoundMuted());
    EXPECT_EQ(Sounds().GetMusicMuted(), music);
    EXPECT_EQ(engine->GetPrefs().GetInt("SM_SoundMute"), 1);
}

TEST_F(SettingsWindowTest, ThePrivacyButtonOpensThePolicyAndTheWindowStays) {
    Boot();
    std::vector<std::string> opened;
    engine->GetApplication().urlLauncher = [&](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    engine::Object& window = Open<SettingsWindow>();
    Click(window, "PrivacyPolicyButton");
    EXPECT_EQ(opened, std::vector<std::string>{"https://privacy"});
    EXPECT_TRUE(ui->HasWindow<SettingsWindow>());
    Click(window, "CloseButton");
    Run(0.5);
    EXPECT_FALSE(ui->HasWindow<SettingsWindow>());
}

TEST_F(SettingsWindowTest, OnAStoreThatCannotRestoreTheRestoreButtonIsHidden) {
    Boot();
    ASSERT_FALSE(shop->IsRestoreSupported()) << "the desktop store restores nothing";
    engine::Object& window = Open<SettingsWindow>();
    EXPECT_FALSE(Shown(window, "IAPRestoreButton"));
    EXPECT_TRUE(Shown(window, "PrivacyPolicyButton"));
}

}  // namespace
}  // namespace hexfall::test
