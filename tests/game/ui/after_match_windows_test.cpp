/*
 * Boots the whole game without a display, opens the offer and rate windows and presses their
 * buttons. The results are read from the user record, the analytics deliveries, the collected
 * addresses and the windows still open. A test opens a window, finds its parts by path, invokes a
 * button and then ticks frames, since closing and store answers are checked after time has passed.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/game_app.hpp"
#include "core/data/static/chest/chest_part_item.hpp"
#include "core/data/static/chest/chest_static_data.hpp"
#include "core/managers/game_manager.hpp"
#include "core/ui/ui_manager.hpp"
#include "core/utils/scene_object_utils.hpp"
#include "engine/core/engine.hpp"
#include "engine/services/analytics_log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/economy/game_dynamic_data_container.hpp"
#include "game/economy/game_static_data_container.hpp"
#include "game/economy/rate_us_show_time_constants.hpp"
#include "game/ui/offer_window.hpp"
#include "game/ui/rate_us_window.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {
namespace {

using vinto::core::Managers::GameManager;
using vinto::game::Data::RateUsShowTimeConstants;
using vinto::game::Ui::OfferWindow;
using vinto::game::Ui::RateUsWindow;

/// The shipped game, headless, with the addresses it would open collected instead.
class AfterMatchWindowsTest : public ::testing::Test {
  protected:
    AfterMatchWindowsTest() {
        Options options;
        options.headless = true;
        options.assetDir = AssetDir();
        // The record lives in a temporary directory, so a test does not inherit the progress of
        // another run.
        options.dataDir = data.Path();
        // A fixed seed makes random choices repeat from run to run.
        options.seed = 3;
        engine = BootGame(options);
        // Returning true tells the game that the address was opened, so it carries on as on a
        // device.
        engine->GetApplication().urlLauncher = [this](const std::string& address) {
            opened.push_back(address);
            return true;
        };
        Frames(3);
    }
    // Ticks with a fixed step, so simulated time does not depend on the speed of the machine.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->Tick(kHeadlessFrameDelta);
    }
    // EXPECT_NE is used because the ASSERT macros need a function returning void. The frame
    // afterwards gives the new window one tick before its parts are read.
    template <class W>
    engine::Object& Open() {
        engine::Object* window = Ui().OpenWindow<W>();
        EXPECT_NE(window, nullptr);
        Frames(1);
        return *window;
    }
    // The path starts at the window, not at the scene root; it is added to the failure message to
    // tell which part is missing.
    template <class T>
    T& Element(engine::Object& window, const std::string& path) {
        engine::Transform* found =
            vinto::core::Utils::SceneObjectUtils::FindDescendentTransformByPath(
                &window.GetTransform(), path);
        EXPECT_NE(found, nullptr) << path;
        T* component = found ? found->GetGameObject().GetComponent<T>() : nullptr;
        EXPECT_NE(component, nullptr) << path;
        return *component;
    }
    // Invokes the handlers directly, so no pointer position or hit test is involved.
    static void Click(engine::ui::Button& button) { button.onClick.Invoke(); }

    vinto::core::UI::UiManager& Ui() {
        return *GameManager::instance()->GetManager<vinto::core::UI::UiManager>();
    }
    vinto::game::GameUserData& God() {
        return GameManager::instance()->GetManager<vinto::game::GameDynamicDataContainer>()->God();
    }
    vinto::game::GameParamsStaticData& Params() {
        return GameManager::instance()
            ->GetManager<vinto::game::GameStaticDataContainer>()
            ->GameParams;
    }
    // Keeps the deliveries of one provider, so that a report sent to several is counted once. The
    // result is a copy and does not grow with later reports.
    std::vector<engine::services::AnalyticsLog::Delivery> RateUsReports() {
        std::vector<engine::services::AnalyticsLog::Delivery> found;
        for (const auto& d : engine->GetSubsystem<engine::services::AnalyticsLog>().Deliveries())
            if (d.provider == "appmetrica" && d.name == "rate_us")
                found.push_back(d);
        return found;
    }

    LogCapture logs;
    // Declared before the engine and therefore destroyed after it, so the directory is still there
    // while the engine shuts down.
    TempDir data;
    std::unique_ptr<engine::Engine> engine;
    std::vector<std::string> opened;
};

TEST_F(AfterMatchWindowsTest, TheOfferShowsItsChestAndDecliningClosesIt) {
    const auto& chest = *Params().OfferChest;
    engine::Object& window = Open<OfferWindow>();
    EXPECT_EQ(Element<engine::ui::Text>(window, "BuyButton.Text").GetText(),
              "Buy " + chest.GetStringPrice());
    EXPECT_EQ(Element<engine::ui::Text>(window, "Items.MoneyPanel.Text").GetText(),
              chest.ConstantReward().at(1)->StringAmount());

    Click(Element<engine::ui::Button>(window, "CustomCloseButton"));
    // Gives the window time to finish closing before it is looked up.
    Frames(60);
    EXPECT_FALSE(Ui().HasWindow<OfferWindow>());
}

TEST_F(AfterMatchWindowsTest, ACompletedPurchaseOfTheOfferClosesIt) {
    // The balance is read before the purchase, and the resource is named by the chest itself, so
    // the test holds for a changed offer.
    const int before = God().GetResourceAmount(Params().OfferChest->ConstantReward().at(1)->Ident);
    engine::Object& window = Open<OfferWindow>();
    Click(Element<engine::ui::Button>(window, "BuyButton"));
    Frames(60);
    EXPECT_FALSE(Ui().HasWindow<OfferWindow>());
    EXPECT_GT(God().GetResourceAmount(Params().OfferChest->ConstantReward().at(1)->Ident), before)
        << "the store adapter completes at once and the chest is opened";
}

TEST_F(AfterMatchWindowsTest, AFailedPurchaseLeavesTheOfferOpenWithTheButtonUsable) {
    // A chest the store does not sell fails with "Product not found".
    Params().OfferChest = Params().RatingRewards.at(0);
    // Opened after the swap above, so that the button buys the chest the store refuses.
    engine::Object& window = Open<OfferWindow>();
    auto& buy = Element<engine::ui::Button>(window, "BuyButton");
    Click(buy);
    Frames(5);
    EXPECT_TRUE(Ui().HasWindow<OfferWindow>());
    // The button must work again after the failure, so that the player can retry.
    EXPECT_TRUE(buy.interactable);
}

TEST_F(AfterMatchWindowsTest, EveryAnswerToTheRatePromptStoresItsStateAndClosesIt) {
    struct Case {
        const char* button;
        int showTime;
        int reported;
        bool storeOpened;
    };
    // Four and five stars mark the boundary: both stop the prompt for good, but just five leads to
    // the store page.
    const std::vector<Case> cases{
        {"CustomCloseButton", RateUsShowTimeConstants::WAIT_FOR_WIN_AND_UPDATE_TIME, 0, false},
        {"Stars.Star1", RateUsShowTimeConstants::DO_NOT_SHOW, 1, false},
        {"Stars.Star4", RateUsShowTimeConstants::DO_NOT_SHOW, 4, false},
        {"Stars.Star5", RateUsShowTimeConstants::DO_NOT_SHOW, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Clears the state stored by the previous case, so that each one starts as a first
        // showing, as the reported reason expects.
        God().SetRateUsShowTime(0);
        opened.clear();
        // Reports pile up over the cases, so the new one is recognised by the count rising by one.
        const std::size_t reportsBefore = RateUsReports().size();
        engine::Object& window = Open<RateUsWindow>();
        Click(Element<engine::ui::Button>(window, c.button));
        Frames(60);
        EXPECT_FALSE(Ui().HasWindow<RateUsWindow>());
        EXPECT_EQ(God().RateUsShowTime(), c.showTime);
        const auto reports = RateUsReports();
        ASSERT_EQ(reports.size(), reportsBefore + 1);
        // std::get throws when another type is held, so this checks the parameter's type along
        // with its value.
        EXPECT_EQ(std::get<std::int32_t>(reports.back().params.at("rate_result")), c.reported);
        EXPECT_EQ(std::get<std::string>(reports.back().params.at("show_reason")), "first_open");
        EXPECT_EQ(opened, c.storeOpened
                              ? std::vector<std::string>{"market://details?id=" +
                                                         engine->GetApplication().identifier}
                              : std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace hexfall::test
