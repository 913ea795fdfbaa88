// The director's rules checked against the designer's values and the order they promise: how
// many bots join, whom the camera follows after a loss, when the difficulty starts to move,
// which prompt comes first after a match, what the finish events carry, and that no nickname
// comes twice in one match.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/rigidbody.hpp"
#include "engine/ui/button.hpp"
#include "game/economy/game_static_data_container.hpp"
#include "game/ui/offer_window.hpp"
#include "game/ui/rate_us_window.hpp"
#include "tests/game/match/match_fixture.hpp"

namespace hexfall::test {
namespace {

using vinto::game::Ui::OfferWindow;
using vinto::game::Ui::RateUsWindow;

/// Keeps every parameter of the finish events.
class FinishSpy : public vinto::core::Managers::Analytics::BaseAnalyticsManager {
  public:
    void SendEvent(const vinto::core::Managers::Analytics::AnalyticsEvent& event) override {
        if ((event.Name != "level_finish" && event.Name != "attempt_finish") || !event.Params)
            return;
        std::map<std::string, std::string> params;
        for (const auto& [key, value] : *event.Params)
            if (const auto* text = std::get_if<std::string>(&value))
                params[key] = *text;
        finishes.emplace_back(event.Name, params);
    }
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> finishes;
};

class DirectorRulesTest : public MatchTest {
  protected:
    vinto::game::GameParamsStaticData& Params() {
        return Registry().GetManager<vinto::game::GameStaticDataContainer>()->GameParams;
    }
    static void Hold(Character& character, engine::Vec3 at) {
        character.GetTransform().SetPosition(at);
        character.GetGameObject().GetComponent<engine::physics::Rigidbody>()->SetVelocity(
            engine::Vec3(0.0f));
    }
    void Press(const std::string& name) {
        for (auto* button : engine->FindObjectsOfType<engine::ui::Button>())
            if (button->GetGameObject().name == name) {
                button->OnPointerClick({});
                return;
            }
        ADD_FAILURE() << "no button " << name;
    }
};

TEST_F(DirectorRulesTest, EachAttemptGathersTheDesignersBotsCountThenTheLastOneForEver) {
    Boot();
    // The designer's list, one entry per attempt from the first (attempts count 0).
    const std::vector<int> table = Params().BotsCount;
    ASSERT_EQ(table, (std::vector<int>{5, 8, 11, 14, 17, 20})) << "the shipped designer data";
    for (const int attempts : {0, 1, 4, 5, 6, 30}) {
        God().SetAttemptsCount(attempts);
        Reload();
        const int expected = table[std::min<std::size_t>(attempts, table.size() - 1)];
        EXPECT_EQ(Temp().PlacesCount, expected + 1) << attempts;
        if (attempts == 0)
            continue;  // the first match flies in first; the count is the same rule
        PlayUntilStart();
        EXPECT_EQ(static_cast<int>(director->Bots().size()), expected) << attempts;
    }
}

TEST_F(DirectorRulesTest, AfterALossTheCameraTurnsToTheHighestBotASecondLaterTheEarlierOnTies) {
    Boot();
    God().SetAttemptsCount(1);
    Reload();
    PlayUntilStart();
    BotsFallUntil(3);
    const std::vector<Character*> bots = director->Bots();
    Fall(*director->UserCharacter());
    auto& cameras = vinto::game::match::Cameras();
    Run(0.9);
    // Held in the air far apart, at rest: the second and the third equally high, the first
    // lower. They fall alike, so the heights compare the same when the camera turns.
    Hold(*bots[0], {-20.0f, 150.0f, 0.0f});
    Hold(*bots[1], {0.0f, 160.0f, 0.0f});
    Hold(*bots[2], {20.0f, 160.0f, 0.0f});
    EXPECT_EQ(cameras.CurrentCameraTarget.Get(), nullptr) << "not before the second is over";
    Run(0.15);
    EXPECT_EQ(cameras.CurrentCameraTarget.Get(), &bots[1]->GetGameObject());
}

TEST_F(DirectorRulesTest, TheDifficultyStartsToMoveWithTheMatchThatReachesTheAttemptsMinimum) {
    Boot();
    ASSERT_EQ(Params().MinAttemptsCountToStartUpdateBotDifficultCount, 5);
    struct Case {
        int attemptsBefore;
        bool win;
        bool moves;
    };
    for (const Case c :
         {Case{3, true, false}, Case{4, true, true}, Case{3, false, false}, Case{4, false, true}}) {
        God().SetAttemptsCount(c.attemptsBefore);
        God().SetBotDifficultCount({-1, 2, 1});
        Reload();
        PlayUntilStart();
        if (c.win)
            BotsFallUntil(0);
        else
            Fall(*director->UserCharacter());
        EXPECT_EQ(God().AttemptsCount(), c.attemptsBefore + 1);
        EXPECT_EQ(God().BotDifficultCount() != std::vector<int>({-1, 2, 1}), c.moves)
            << c.attemptsBefore << (c.win ? " win" : " loss");
    }
}

TEST_F(DirectorRulesTest, WhenRateUsAndTheOfferAreBothDueRateUsComesFirstThenTheOffer) {
    Boot();
    Params().MinAttemptsCountToShowOffer = Params().MinAttemptsCountToShowRateUs;
    God().SetAttemptsCount(Params().MinAttemptsCountToShowRateUs);
    God().SetRateUsShowTime(0);
    director->RestartScene();
    EXPECT_TRUE(Open<RateUsWindow>());
    EXPECT_FALSE(Open<OfferWindow>());
    EXPECT_FALSE(Temp().OfferShowed);
    Press("CustomCloseButton");  // the player says no: the chain goes on
    EXPECT_FALSE(Open<RateUsWindow>());
    EXPECT_TRUE(Open<OfferWindow>());
}

TEST_F(DirectorRulesTest, TheFinishEventsNameThePlayersCharacterSkin) {
    Boot();
    auto* finishes = Registry()
                         .GetManager<vinto::core::Managers::Analytics::AnalyticsManager>()
                         ->AddManager<FinishSpy>();
    // A skin other than the one every new player starts in.
    const std::string skin = "Skin_Cherry";
    ASSERT_NE(God().SkinResourceIdent().value_or(""), skin);
    God().SetSkinResourceIdent(skin);
    for (const bool win : {true, false}) {
        God().SetAttemptsCount(1);
        Reload();
        PlayUntilStart();
        finishes->finishes.clear();
        if (win)
            BotsFallUntil(0);
        else
            Fall(*director->UserCharacter());
        ASSERT_EQ(finishes->finishes.size(), 2u);
        for (const auto& [name, params] : finishes->finishes)
            EXPECT_EQ(params.at("skin_name"), skin) << name << (win ? " win" : " loss");
    }
}

TEST_F(DirectorRulesTest, NoNicknameComesTwiceInAMatch) {
    Boot();
    God().SetAttemptsCount(6);  // 20 bots and the player
    for (int match = 0; match < 6; ++match) {
        Reload();
        PlayUntilStart();
        std::set<std::string> names{director->UserCharacter()->Name()};
        for (const Character* bot : director->Bots())
            EXPECT_TRUE(names.insert(bot->Name()).second) << bot->Name() << " in match " << match;
    }
}

}  // namespace
}  // namespace hexfall::test
