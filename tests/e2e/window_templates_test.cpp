/*
 * Opens the shipped window templates in a running headless game and checks that the elements named
 * here exist with the right components. Open creates a window and gives it a frame; ExpectElement
 * and ExpectObject then look paths up in the live objects, while ExpectWayOn reads the template's
 * JSON instead. An element renamed in a template therefore fails here by its path. A name changed
 * in the window code has to be changed here too, since the paths are written out by hand.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/game_app.hpp"
#include "core/managers/game_manager.hpp"
#include "core/ui/simple_list/simple_list.hpp"
#include "core/ui/ui_manager.hpp"
#include "core/ui/windows/gdpr_window.hpp"
#include "core/utils/scene_object_utils.hpp"
#include "engine/core/object.hpp"
#include "engine/core/template.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "game/economy/game_dynamic_data_container.hpp"
#include "game/economy/game_static_data_container.hpp"
#include "game/ui/main_menu_window.hpp"
#include "game/ui/offer_window.hpp"
#include "game/ui/place_item.hpp"
#include "game/ui/progress_step.hpp"
#include "game/ui/rate_us_window.hpp"
#include "game/ui/rating_container.hpp"
#include "game/ui/result_window.hpp"
#include "game/ui/settings_window.hpp"
#include "game/ui/shop/shop_item.hpp"
#include "game/ui/shop/shop_window.hpp"
#include "game/ui/start_window.hpp"
#include "game/ui/tutorial_window.hpp"
#include "game/ui/waiting_players_window.hpp"
#include "tests/support/headless_options.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {
namespace {

/// The shipped game with each shipped window template opened: every element the window code
/// looks up is there, with the component the code expects.
class WindowTemplatesTest : public ::testing::Test {
  protected:
    // The managers are looked up after one frame of the booted game, and the pointers are good for
    // as long as this engine lives.
    void SetUp() override {
        Options options = HeadlessOptions(data.Path());
        options.seed = 5;
        engine = BootGame(options);
        engine->Tick(kHeadlessFrameDelta);
        registry = vinto::core::Managers::GameManager::instance();
        ui = registry->GetManager<vinto::core::UI::UiManager>();
    }

    // Opens W's window and runs one frame, so the lookups see it after a tick of its own. A
    // function that returns a value cannot use ASSERT_NE, hence the EXPECT_NE.
    template <class W>
    engine::Object& Open() {
        engine::Object* window = ui->OpenWindow<W>(-1);
        EXPECT_NE(window, nullptr);
        engine->Tick(kHeadlessFrameDelta);
        return *window;
    }

    // Dots in a path step down the tree: `Lose.Place` is Place under Lose. The path is checked
    // first because the component check needs the object; a miss ends this helper only, so one run
    // reports the other missing elements as well.
    template <class C>
    void ExpectElement(engine::Object& window, const std::string& path) {
        engine::Transform* found =
            vinto::core::Utils::SceneObjectUtils::FindDescendentTransformByPath(
                &window.GetTransform(), path);
        ASSERT_NE(found, nullptr) << path;
        EXPECT_NE(found->GetGameObject().GetComponent<C>(), nullptr) << path;
    }
    // Checks presence alone, for elements such as badges, panels and icons where no component is
    // asked for.
    void ExpectObject(engine::Object& window, const std::string& path) {
        EXPECT_NE(vinto::core::Utils::SceneObjectUtils::FindDescendentTransformByPath(
                      &window.GetTransform(), path),
                  nullptr)
            << path;
    }
    /// The way-on button is marked for keyboards, gamepads and the autoplay driver.
    void ExpectWayOn(const engine::Template& source, const std::string& name) {
        EXPECT_TRUE(FindWayOn(source.root, name)) << name << " has \"wayOn\": true";
    }
    // Depth-first search of the JSON tree. Absent keys fall back to an empty name, an empty list
    // or false, so plain nodes need no special case. A node with the right name but no marked
    // Button does not end the search: its children and the nodes after it are still tried, so one
    // marked match is enough.
    static bool FindWayOn(const nlohmann::json& node, const std::string& name) {
        if (node.value("name", "") == name)
            for (const auto& component : node.value("components", nlohmann::json::array()))
                if (component.value("type", "") == "Button" && component.value("wayOn", false))
                    return true;
        // For a root `Canvas` with a child `ContinueButton`, the root fails the name test, the
        // call for the child finds its Button with `wayOn` true, and true passes straight up.
        for (const auto& child : node.value("children", nlohmann::json::array()))
            if (FindWayOn(child, name))
                return true;
        return false;
    }

    // The engine is declared after the log capture and the directory, so it is destroyed before
    // them and can still use both while shutting down.
    LogCapture logs;
    TempDir data;
    std::unique_ptr<engine::Engine> engine;
    vinto::core::Managers::GameManager* registry = nullptr;
    vinto::core::UI::UiManager* ui = nullptr;
};

TEST_F(WindowTemplatesTest, TheMainMenuHasEveryElementItsCodeNames) {
    engine::Object& menu = Open<vinto::game::Ui::MainMenuWindow>();
    ExpectElement<engine::ui::Canvas>(menu, "Canvas");
    for (const char* button : {"ContinueButton", "ShopButton", "SettingsButton", "NoAdsButton",
                               "PunchBoosterButton", "JumpBoosterButton"})
        ExpectElement<engine::ui::Button>(menu, button);
    for (const char* object : {"ShopButton.RedBadge", "MoneyPanel", "PunchBoosterButton.RedBadge",
                               "JumpBoosterButton.RedBadge"})
        ExpectObject(menu, object);
    ExpectElement<engine::ui::InputField>(menu, "UserNameInputField");
    ExpectWayOn(*vinto::game::Ui::MainMenuWindow::GetTemplate(*engine), "ContinueButton");
}

TEST_F(WindowTemplatesTest, TheResultWindowHasEveryElementItsCodeAndWidgetsName) {
    // Three places are entered before the window opens, so it has a rating to show; Me is the
    // second of the three.
    auto& temp = registry->GetManager<vinto::game::GameDynamicDataContainer>()->Temp;
    temp.PlacesCount = 3;
    for (bool god : {false, true, false})
        temp.AddPlace({0, god, god ? "Me" : "Bot"});
    engine::Object& result = Open<vinto::game::Ui::ResultWindow>();
    for (const char* object : {"Win", "Lose", "RewardedPanel", "ContinuePanel"})
        ExpectObject(result, object);
    ExpectElement<engine::ui::Text>(result, "Lose.Place");
    for (const char* button : {"RewardedButton", "NextLevelButton", "ContinueButton"})
        ExpectElement<engine::ui::Button>(result, button);
    ExpectElement<engine::ui::Image>(result, "CurrentLevel.Icon");
    ExpectElement<engine::ui::Image>(result, "NextLevel.Icon");
    ExpectElement<engine::ui::Text>(result, "CurrentLevel.Text");
    ExpectElement<engine::ui::Text>(result, "NextLevel.Text");
    ExpectElement<vinto::game::Ui::ProgressStep>(result, "NextLevel");
    ExpectElement<engine::ui::Slider>(result, "Slider");
    const int steps =
        registry->GetManager<vinto::game::GameStaticDataContainer>()->GameParams.ProgressStepsCount;
    // The number of markers follows the game's data: a ProgressStepsCount of 5 asks for Step_1 to
    // Step_4. NextLevel, checked above, has a ProgressStep of its own, and no Step_5 is looked
    // for.
    for (int i = 1; i < steps; ++i) {
        const std::string marker = "StepsContainer.Step_" + std::to_string(i);
        ExpectElement<vinto::game::Ui::ProgressStep>(result, marker);
        ExpectObject(result, marker + ".Completed");
        ExpectObject(result, marker + ".Incompleted");
    }
    ExpectElement<vinto::game::Ui::RatingContainer>(result, "Rating");
    ExpectElement<vinto::core::Utils::SimpleList::SimpleList>(result, "Rating.List");
    ExpectElement<vinto::game::Ui::PlaceItem>(result, "Rating.List.Item");
    for (const char* label : {"Item.Place", "Item.Name", "Item.Reward.Amount"})
        ExpectElement<engine::ui::Text>(result, std::string("Rating.List.") + label);
    const auto source = vinto::game::Ui::ResultWindow::GetTemplate(*engine);
    ExpectWayOn(*source, "ContinueButton");
    ExpectWayOn(*source, "NextLevelButton");
}

TEST_F(WindowTemplatesTest, TheShopHasEveryElementItsCodeNamesAndItsCellsShowTheSkinIcons) {
    engine::Object& shop = Open<vinto::game::Ui::Shop::ShopWindow>();
    for (const char* toggle : {"TabsContainer.SkinsToggle", "TabsContainer.TextsToggle"})
        ExpectElement<engine::ui::Toggle>(shop, toggle);
    ExpectElement<vinto::core::Utils::SimpleList::SimpleList>(shop, "Items");
    ExpectElement<engine::ui::ScrollView>(shop, "ItemsPanel");
    for (const char* button : {"UnlockRandomSkinButton", "FreeMoneyButton", "CloseButton"})
        ExpectElement<engine::ui::Button>(shop, button);
    for (const char* label : {"UnlockRandomSkinButton.Amount", "FreeMoneyButton.Amount"})
        ExpectElement<engine::ui::Text>(shop, label);
    ExpectWayOn(*vinto::game::Ui::Shop::ShopWindow::GetTemplate(*engine), "CloseButton");

    // The first cell is the skin the player starts with, owned and worn, showing its icon.
    auto* list = vinto::core::Utils::SceneObjectUtils::FindDescendentTransformByPath(
        &shop.GetTransform(), "Items");
    ASSERT_NE(list, nullptr);
    // Two children are needed because the cell looked at is child 1; child 0 is passed over. A
    // shorter list stops the test here, before the index is used.
    ASSERT_GE(list->Children().size(), 2u);
    engine::Transform& first = *list->Children()[1];
    ASSERT_NE(first.GetGameObject().GetComponent<vinto::game::Ui::Shop::ShopItem>(), nullptr);
    auto* icon = engine::FindDescendant(first, "Icon");
    ASSERT_NE(icon, nullptr);
    // The sprite name belongs to one particular skin, so this shows the cell was filled with that
    // skin's data, not merely created.
    EXPECT_EQ(icon->GetGameObject().GetComponent<engine::ui::Image>()->sprite,
              "Icons/Resources/Skin_Classic");
    EXPECT_TRUE(engine::FindDescendant(first, "Selected")->GetGameObject().ActiveSelf());
}

TEST_F(WindowTemplatesTest, TheSettingsConsentRateAndOfferWindowsHaveTheirElements) {
    using vinto::core::UI::Windows::GDPRWindow;
    using vinto::game::Ui::OfferWindow;
    using vinto::game::Ui::RateUsWindow;
    using vinto::game::Ui::SettingsWindow;
    // Closed first so that the checks below run on a window opened by this test.
    ui->CloseWindow<GDPRWindow>();  // opened by the first start's consent check
    engine::Object& consent = Open<GDPRWindow>();
    for (const char* button :
         {"AcceptButton", "PrivacyPolicyButton", "TermsOfServiceButton", "ExitButton"})
        ExpectElement<engine::ui::Button>(consent, button);
    ExpectWayOn(*GDPRWindow::GetTemplate(*engine), "AcceptButton");

    // The test closes none of the windows it opens, so from here on they pile up, and the returned
    // reference keeps the lookups to the right one.
    engine::Object& settings = Open<SettingsWindow>();
    for (const char* button :
         {"SoundButton", "VibroButton", "IAPRestoreButton", "PrivacyPolicyButton", "CloseButton"})
        ExpectElement<engine::ui::Button>(settings, button);
    for (const char* icon : {"SoundButton.EnabledIcon", "SoundButton.DisabledIcon",
                             "VibroButton.EnabledIcon", "VibroButton.DisabledIcon"})
        ExpectObject(settings, icon);
    ExpectWayOn(*SettingsWindow::GetTemplate(*engine), "CloseButton");

    engine::Object& rate = Open<RateUsWindow>();
    // Star names count from 1, so the last one is `Star` plus STARS_COUNT; the bound comes from
    // the window class and follows a change there.
    for (int k = 1; k <= RateUsWindow::STARS_COUNT; ++k)
        ExpectElement<engine::ui::Toggle>(rate, "Star" + std::to_string(k));
    for (const char* button : {"RateUsButton", "CustomCloseButton"})
        ExpectElement<engine::ui::Button>(rate, button);
    for (const char* object : {"RateUsButtonContainerAnimation", "Warning"})
        ExpectObject(rate, object);
    ExpectWayOn(*RateUsWindow::GetTemplate(*engine), "CustomCloseButton");

    engine::Object& offer = Open<OfferWindow>();
    for (const char* button : {"BuyButton", "CustomCloseButton"})
        ExpectElement<engine::ui::Button>(offer, button);
    for (const char* label : {"BuyButton.Text", "Items.MoneyPanel.Text"})
        ExpectElement<engine::ui::Text>(offer, label);
    ExpectWayOn(*OfferWindow::GetTemplate(*engine), "CustomCloseButton");
    // The capture exists from before SetUp, so an error logged at boot or while one of these
    // windows is open fails the test.
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0);
}

TEST_F(WindowTemplatesTest, TheMatchWindowsOpenAndTheCountdownIsThere) {
    // The test starts no match first, so these windows have to open without one.
    engine::Object& start = Open<vinto::game::Ui::StartWindow>();
    ExpectElement<engine::ui::Text>(start, "Countdown");
    ExpectElement<engine::ui::Canvas>(Open<vinto::game::Ui::TutorialWindow>(), "Canvas");
    ExpectElement<engine::ui::Canvas>(Open<vinto::game::Ui::WaitingPlayersWindow>(), "Canvas");
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0);
}

}  // namespace
}  // namespace hexfall::test
