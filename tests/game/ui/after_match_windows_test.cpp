/*
 * Boots the whole game without a display and plays through two windows, the chest offer and the
 * rating prompt. A test opens a window through the UI manager, presses its buttons by calling
 * their handlers, runs frames so that the result can arrive, then reads the outcome from the
 * window, the player's data, the analytics log or the list of opened addresses. The engine belongs
 * to the fixture, so these effects add up within one test; a test that repeats a step has to reset
 * or measure its starting point first.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/game_app.hpp"
#include "core/data/static/chest/chest_part_item.hpp"
#include "core/data/static/chest/chest_static_data.hpp"
#include "core/managers/game_manager.hpp"
#include "core/managers/privacy_manager.hpp"
#include "core/managers/shop/shop_manager.hpp"
#include "core/ui/ui_manager.hpp"
#include "core/utils/scene_object_utils.hpp"
#include "engine/core/engine.hpp"
#include "engine/services/analytics_log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "game/economy/game_dynamic_data_container.hpp"
#include "game/economy/game_static_data_container.hpp"
#include "game/economy/rate_us_show_time_constants.hpp"
#include "game/ui/offer_window.hpp"
#include "game/ui/rate_us_window.hpp"
#include "tests/support/headless_options.hpp"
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
        Options options = HeadlessOptions(data.Path());
        options.seed = 3;
        engine = BootGame(options);
        engine->GetApplication().urlLauncher = [this](const std::string& address) {
            opened.push_back(address);
            return true;
        };
        // The managers are first asked for after these frames have run, so the game has had time
        // to start before the consent is given.
        Frames(3);
        // The player consented long ago: analytics go out.
        GameManager::instance()
            ->GetManager<vinto::core::Managers::Privacy::PrivacyManager>()
            ->Accept();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->Tick(kHeadlessFrameDelta);
    }
    template <class W>
    engine::Object& Open() {
        // The window gets one frame before it is handed out, so a test sees it after its first
        // update and not in the state it was created in.
        engine::Object* window = Ui().OpenWindow<W>();
        EXPECT_NE(window, nullptr);
        Frames(1);
        return *window;
    }
    // Finds a component by a path relative to the window, with dots between the steps as in
    // "Items.MoneyPanel.Text". The component has to sit on the object the path ends at, and a
    // failed lookup is reported with that path.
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
    // Calls the listeners directly, without a pointer event and without looking at `interactable`.
    // A test that cares whether the player could press the button has to check that flag itself.
    static void Click(engine::ui::Button& button) { button.onClick.Invoke(); }

    vinto::core::UI::UiManager& Ui() {
        return *GameManager::instance()->GetManager<vinto::core::UI::UiManager>();
    }
    vinto::game::GameUserData& God() {
        return GameManager::instance()->GetManager<vinto::game::GameDynamicDataContainer>()->God();
    }
    // The reference is mutable on purpose: changes made through it are what the next window opened
    // will work with, as when a test swaps the offered chest.
    vinto::game::GameParamsStaticData& Params() {
        return GameManager::instance()
            ->GetManager<vinto::game::GameStaticDataContainer>()
            ->GameParams;
    }
    // Picks the rating events out of everything delivered so far. Naming a single provider keeps
    // an event that goes to several from being counted more than once. The log is not emptied, so
    // callers compare sizes before and after.
    std::vector<engine::services::AnalyticsLog::Delivery> RateUsReports() {
        std::vector<engine::services::AnalyticsLog::Delivery> found;
        for (const auto& d : engine->GetSubsystem<engine::services::AnalyticsLog>().Deliveries())
            if (d.provider == "appmetrica" && d.name == "rate_us")
                found.push_back(d);
        return found;
    }

    // Members are destroyed in reverse order, so the engine goes before the directory its options
    // point to and before the log capture. Keep both declared above it.
    LogCapture logs;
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
    // Closing is not expected to finish within the click, so the test allows it 60 frames before
    // asking.
    Frames(60);
    EXPECT_FALSE(Ui().HasWindow<OfferWindow>());
}

TEST_F(AfterMatchWindowsTest, ACompletedPurchaseOfTheOfferClosesIt) {
    // Read before the window opens. Entry 1 of the constant reward names the resource, and only a
    // rise is required, so the test holds whatever amount the chest is set to give.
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
    const auto& sold = *Params().OfferChest;
    // The swap has to come before the window opens, since the offer is what the window then shows
    // and tries to buy.
    Params().OfferChest = Params().RatingRewards.at(0);
    engine::Object& window = Open<OfferWindow>();
    auto& buy = Element<engine::ui::Button>(window, "BuyButton");
    Click(buy);
    Frames(5);
    EXPECT_TRUE(Ui().HasWindow<OfferWindow>());
    // The offer is still open here, so the reference taken before the click still refers to a live
    // button.
    EXPECT_TRUE(buy.interactable);
    // The failure let go of the purchase: a later one elsewhere does not end the offer.
    GameManager::instance()->GetManager<vinto::core::Managers::Shop::ShopManager>()->Buy(sold);
    Frames(60);
    EXPECT_TRUE(Ui().HasWindow<OfferWindow>());
}

TEST_F(AfterMatchWindowsTest, TouchingAStarLightsTheStarsUpToItAndMakesItTheRating) {
    engine::Object& window = Open<RateUsWindow>();
    auto& rate = *window.GetComponent<RateUsWindow>();
    // Draws the stars as text, lit ones as '*', so a mismatch shows the whole row at once: "**..."
    // means stars 1 and 2 are on.
    auto lit = [&] {
        std::string stars;
        for (int k = 1; k <= RateUsWindow::STARS_COUNT; ++k)
            stars +=
                Element<engine::ui::Toggle>(window, "Star" + std::to_string(k)).IsOn() ? '*' : '.';
        return stars;
    };
    EXPECT_EQ(lit(), ".....");
    struct Touch {
        int star;
        const char* lit;
    };
    // The order covers raising, lowering and repeating. After 4, star 2 is already on, so the
    // click switches it off, yet the window has to light it again and drop 3 and 4. The second
    // touch of 2 does the same and must not clear the rating.
    for (const Touch& t : {Touch{4, "****."}, Touch{2, "**..."}, Touch{2, "**..."},
                           Touch{5, "*****"}, Touch{1, "*...."}}) {
        SCOPED_TRACE(t.star);
        auto& star = Element<engine::ui::Toggle>(window, "Star" + std::to_string(t.star));
        star.SetIsOn(!star.IsOn());  // what a click does
        EXPECT_EQ(lit(), t.lit);
        EXPECT_EQ(rate.CurrentRating(), t.star);
    }
}

TEST_F(AfterMatchWindowsTest, SendingWithoutAStarWarnsAndSendsNothing) {
    // A known starting value, so that the check for 0 further down shows the press stored nothing.
    God().SetRateUsShowTime(0);
    engine::Object& window = Open<RateUsWindow>();
    ASSERT_FALSE(Element<engine::ui::Text>(window, "Warning").GetGameObject().ActiveSelf());
    Click(Element<engine::ui::Button>(window, "RateUsButton"));
    Frames(30);
    EXPECT_TRUE(Element<engine::ui::Text>(window, "Warning").GetGameObject().ActiveSelf());
    EXPECT_TRUE(Ui().HasWindow<RateUsWindow>());
    EXPECT_TRUE(RateUsReports().empty());
    EXPECT_EQ(God().RateUsShowTime(), 0);
    // Picking a star answers the warning.
    auto& star = Element<engine::ui::Toggle>(window, "Star3");
    star.SetIsOn(true);
    EXPECT_FALSE(Element<engine::ui::Text>(window, "Warning").GetGameObject().ActiveSelf());
}

// All cases run in one game, one after the other. Refusing leads to the waiting state, any rating
// tried here to the state that ends the prompts, and only the five-star case goes on to the store.
TEST_F(AfterMatchWindowsTest, EveryAnswerToTheRatePromptStoresItsStateAndClosesIt) {
    struct Case {
        int star;  // 0: refused with the close button
        int showTimeBefore;
        int showTime;
        const char* reason;
        bool storeOpened;
    };
    // Stands for a prompt that was shown before: a stored 0 is reported as "first_open", this
    // value as "reopening". It still fits a 32-bit int.
    const int later = 1'800'000'000;
    const std::vector<Case> cases{
        {0, 0, RateUsShowTimeConstants::WAIT_FOR_WIN_AND_UPDATE_TIME, "first_open", false},
        {0, later, RateUsShowTimeConstants::WAIT_FOR_WIN_AND_UPDATE_TIME, "reopening", false},
        {1, 0, RateUsShowTimeConstants::DO_NOT_SHOW, "first_open", false},
        {4, later, RateUsShowTimeConstants::DO_NOT_SHOW, "reopening", false},
        {5, 0, RateUsShowTimeConstants::DO_NOT_SHOW, "first_open", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("star " + std::to_string(c.star) + " after " +
                     std::to_string(c.showTimeBefore));
        God().SetRateUsShowTime(c.showTimeBefore);
        opened.clear();
        // Earlier cases leave their reports in the log, so each case counts from here.
        const std::size_t reportsBefore = RateUsReports().size();
        engine::Object& window = Open<RateUsWindow>();
        if (c.star == 0) {
            Click(Element<engine::ui::Button>(window, "CustomCloseButton"));
        } else {
            Element<engine::ui::Toggle>(window, "Star" + std::to_string(c.star)).SetIsOn(true);
            EXPECT_TRUE(Element<engine::ui::Image>(window, "RateUsButtonContainerAnimation")
                            .GetGameObject()
                            .ActiveSelf())
                << "a chosen star brings up the send button's hint";
            Click(Element<engine::ui::Button>(window, "RateUsButton"));
        }
        Frames(60);
        EXPECT_FALSE(Ui().HasWindow<RateUsWindow>());
        EXPECT_EQ(God().RateUsShowTime(), c.showTime);
        const auto reports = RateUsReports();
        // Exactly one report per answer. The assertion also guarantees that back() below has an
        // element to return.
        ASSERT_EQ(reports.size(), reportsBefore + 1);
        // std::get throws if the parameter holds another type, so this pins the type as well as
        // the value. A refusal is reported as 0.
        EXPECT_EQ(std::get<std::int32_t>(reports.back().params.at("rate_result")), c.star);
        EXPECT_EQ(std::get<std::string>(reports.back().params.at("show_reason")), c.reason);
        // Compares the whole list: five stars open one address, built from the application's own
        // identifier, and the other answers open none.
        EXPECT_EQ(opened, c.storeOpened
                              ? std::vector<std::string>{"market://details?id=" +
                                                         engine->GetApplication().identifier}
                              : std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace hexfall::test
