/*
 * Drives rewarded videos against a simulated ad network: playing at once, waiting in a window,
 * cancelling, closing early, and the free-money bonus built on top. A test picks the fill
 * behaviour, boots, requests a video for a placement and lets simulated time pass. Results are
 * read from the shown and failed counters, the waiting window and the analytics steps.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/utils/scene_object_utils.hpp"
#include "engine/services/ad_network.hpp"
#include "engine/ui/button.hpp"
#include "game/ui/rewarded_window.hpp"
#include "tests/game/economy/economy_services_fixture.hpp"

namespace hexfall::test {
namespace {

using engine::services::AdFill;
using engine::services::AdFillSetting;
using engine::services::AdTypes;
using vinto::game::Ui::RewardedWindow;

class RewardedTest : public EconomyServicesTest {
  protected:
    void BootWithFill(AdFillSetting fill) {
        // The fill is set before the managers start, so a video they request during start-up
        // already follows it. The subscriptions come after Boot() because the rewarded manager
        // exists only then.
        beforeManagers = [fill](engine::Engine& e) {
            e.GetSubsystem<engine::services::AdNetwork>().SetFill(fill);
        };
        Boot();
        rewarded->OnRewardedShown.Subscribe([this] { ++shown; });
        rewarded->OnRewardedFailed.Subscribe([this] { ++failed; });
    }
    engine::services::AdNetwork& Network() {
        return engine->GetSubsystem<engine::services::AdNetwork>();
    }
    /// The rewarded-video reports so far, as "result placement".
    std::vector<std::string> Steps() {
        std::vector<std::string> steps;
        for (const auto& d : engine->GetSubsystem<engine::services::AnalyticsLog>().Deliveries()) {
            // Keeps one provider's deliveries, so that an event sent to several providers would be
            // listed once.
            if (d.provider != "appmetrica" || !d.name.starts_with("video_ads_"))
                continue;
            steps.push_back(std::get<std::string>(d.params.at("result")) + " " +
                            std::get<std::string>(d.params.at("placement")));
        }
        return steps;
    }
    void WatchToTheEnd() {
        ASSERT_EQ(Network().ShowingAd(), AdTypes::REWARDED_VIDEO);
        // The video must run its full length before it is closed to count as watched; the frame
        // after Close() lets the result reach the listeners.
        Run(Network().GetSettings().rewardedLength + 0.1);
        ASSERT_TRUE(Network().Close());
        Frames(1);
    }
    bool Waiting() { return ui->HasWindow<RewardedWindow>(); }

    int shown = 0;
    int failed = 0;
};

TEST_F(RewardedTest, AReadyVideoPlaysAtOnce) {
    BootWithFill({AdFill::Always});
    rewarded->ShowRewarded("punch_booster");
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(Steps(), (std::vector<std::string>{"success punch_booster", "start punch_booster"}));
    WatchToTheEnd();
    EXPECT_EQ(Steps(), (std::vector<std::string>{"success punch_booster", "start punch_booster",
                                                 "watched punch_booster"}));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(failed, 0);
}

TEST_F(RewardedTest, AVideoReadyTwoSecondsLaterEndsTheWait) {
    BootWithFill({AdFill::Delayed, 2.0});
    rewarded->ShowRewarded("shop");
    EXPECT_TRUE(Waiting());
    EXPECT_TRUE(rewarded->Waiting());
    Run(1.5);
    EXPECT_TRUE(Waiting());
    EXPECT_EQ(Network().ShowingAd(), AdTypes::NONE);
    // 1.5 + 0.7 = 2.2 seconds, just past the 2.0 second delay. The late start adds a "start" step
    // but no "success" step.
    Run(0.7);
    EXPECT_FALSE(Waiting()) << "closed when the video started";
    EXPECT_FALSE(rewarded->Waiting());
    EXPECT_EQ(Steps(), (std::vector<std::string>{"not_available shop", "start shop"}));
    WatchToTheEnd();
    EXPECT_EQ(Steps(),
              (std::vector<std::string>{"not_available shop", "start shop", "watched shop"}));
    EXPECT_EQ(shown, 1);
}

TEST_F(RewardedTest, ASecondRequestWhileWaitingOnlyChangesThePlacement) {
    BootWithFill({AdFill::Delayed, 2.0});
    rewarded->ShowRewarded("jump_booster");
    Run(0.5);
    rewarded->ShowRewarded("result_window");
    Run(2.0);
    WatchToTheEnd();
    // The unavailable video was reported under the first placement. The second request adds no
    // report of its own, but the later steps carry its name, and one video gives one shown event.
    EXPECT_EQ(Steps(), (std::vector<std::string>{"not_available jump_booster",
                                                 "start result_window", "watched result_window"}));
    EXPECT_EQ(shown, 1);
}

TEST_F(RewardedTest, ClosingTheWaitingWindowCancelsTheRequest) {
    for (const char* button : {"CancelButton", "CustomCloseButton"}) {
        SCOPED_TRACE(button);
        // Both buttons share one fixture object, so the counters are reset here and the engine is
        // destroyed at the end of the round.
        shown = failed = 0;
        BootWithFill({AdFill::Never});
        rewarded->ShowRewarded("shop");
        Run(0.5);
        ASSERT_TRUE(Waiting());
        auto* window = ui->Windows().back();
        auto* element = vinto::core::Utils::SceneObjectUtils::FindDescendentTransform(
            &window->GetTransform(), button);
        ASSERT_NE(element, nullptr);
        element->GetGameObject().GetComponent<engine::ui::Button>()->onClick.Invoke();
        EXPECT_FALSE(Waiting());
        // Time passes after the cancel to show that no second failure and no late video follow.
        Run(3.0);
        EXPECT_EQ(failed, 1);
        EXPECT_EQ(shown, 0);
        EXPECT_FALSE(rewarded->Waiting());
        EXPECT_EQ(Steps(), std::vector<std::string>{"not_available shop"}) << "nothing further";
        engine.reset();
    }
}

TEST_F(RewardedTest, AVideoClosedBeforeItsEndGrantsNothingAndKeepsTheSubscriptions) {
    BootWithFill({AdFill::Always});
    rewarded->ShowRewarded("result_window");
    Run(1.0);
    ASSERT_TRUE(Network().Close());
    Run(1.0);
    EXPECT_EQ(shown, 0);
    // Closing early is neither a reward nor a failure: neither event is raised, and the listeners
    // stay for a later video.
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(rewarded->OnRewardedShown.HasListeners());
    EXPECT_EQ(Steps(), (std::vector<std::string>{"success result_window", "start result_window"}));
}

TEST_F(RewardedTest, FreeMoneyIsGrantedOncePerWatchedVideo) {
    BootWithFill({AdFill::Always});
    EXPECT_EQ(freeMoney->GetFreeMoneyAmount(), 5);
    const int gold = Gold();

    freeMoney->GetFreeMoney();
    WatchToTheEnd();
    EXPECT_EQ(Gold(), gold + 5);
    // GetFreeMoney drops the fixture's own listener, so the count stays 0 although a video was
    // watched to the end.
    EXPECT_EQ(shown, 0) << "the free-money request cleared earlier listeners";

    rewarded->ShowRewarded("result_window");  // another bonus's video
    WatchToTheEnd();
    // The free-money listener must be gone after its grant, or this unrelated video would pay 5
    // more.
    EXPECT_EQ(Gold(), gold + 5);

    freeMoney->GetFreeMoney();
    Run(1.0);
    Network().Close();  // skipped
    Run(0.5);
    EXPECT_EQ(Gold(), gold + 5);
    freeMoney->GetFreeMoney();
    WatchToTheEnd();
    // Two videos watched for free money give 2 * 5 = 10. A listener left over from the skipped
    // request would have made it 15.
    EXPECT_EQ(Gold(), gold + 10);
}

}  // namespace
}  // namespace hexfall::test
