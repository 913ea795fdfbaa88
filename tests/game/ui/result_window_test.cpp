/*
 * Checks the window shown after a match: the win or lose banner, the extra reward for a video, and
 * the rating list. Tests record finishing places as the game would, open the window, and read
 * labels, sounds, gold and rows back from it. Places count from 0 inside the game and from 1 on
 * screen, and in a match of 21 place p earns (21 - p) * 10, so place 4 reads "5" and 170.
 * Recording more places while the window is open updates its list. Places are cleared before a new
 * match is recorded in the same test.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ui/simple_list/simple_list.hpp"
#include "engine/core/template.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "game/match/place_data.hpp"
#include "game/ui/place_item.hpp"
#include "game/ui/result_window.hpp"
#include "tests/game/ui/windows_fixture.hpp"

namespace hexfall::test {
namespace {

using vinto::game::Data::PlaceData;
using vinto::game::Ui::ResultWindow;

class ResultWindowTest : public WindowsTest {
  protected:
    /// The result window built from the shipped template with "Lose.Place" reading `placeText`.
    engine::Object& OpenWithPlaceText(const std::string& placeText) {
        auto shipped = engine->GetResources().LoadTemplate("Prefabs/Windows/ResultWindow");
        // Works on a copy, so the loaded template stays as shipped for later windows.
        auto changed = std::make_shared<engine::Template>(*shipped);
        EXPECT_TRUE(SetLabel(changed->root, "Lose", "Place", placeText));
        // The altered window is created under the UI first and then handed to OpenWindow(), since
        // opening by type would use the shipped template.
        engine::Object& window = engine->Instantiate(*changed, &ui->GetTransform());
        return *ui->OpenWindow(window, -1);
    }
    /// Rewrites the text of the first `name` below the first `parent`, depth-first.
    static bool SetLabel(nlohmann::json& node, const std::string& parent, const std::string& name,
                         const std::string& text, bool belowParent = false) {
        // A node without a name reads as an empty string instead of throwing.
        const std::string own = node.value("name", "");
        if (belowParent && own == name) {
            for (auto& component : node["components"])
                if (component["type"] == "Text")
                    component["text"] = text;
            return true;
        }
        // The check matters because [] on a non-const JSON object would add an empty "children"
        // entry to a node that has none.
        if (node.contains("children"))
            for (auto& child : node["children"])
                if (SetLabel(child, parent, name, text, belowParent || own == parent))
                    return true;
        return false;
    }
};

TEST_F(ResultWindowTest, ALossShowsThePlaceAsAnOrdinal) {
    Boot();
    // The pairs cover the endings that go wrong easily: place 10 is "11th" and not "11st", while
    // place 20 is "21st" again.
    for (auto [place, shown] :
         {std::pair{1, "2nd"}, std::pair{2, "3rd"}, std::pair{10, "11th"}, std::pair{20, "21st"}}) {
        SCOPED_TRACE(shown);
        Temp().Places.clear();
        RecordPlaces(21, 21, place);
        engine::Object& window = Open<ResultWindow>();
        EXPECT_FALSE(Shown(window, "Win"));
        EXPECT_TRUE(Shown(window, "Lose"));
        EXPECT_EQ(TextOf(window, "Lose.Place"), std::string("You finished ") + shown);
        ui->CloseWindow<ResultWindow>();
        Run(0.2);
    }
    // Four losses, one voice each, and none of the winning sounds.
    EXPECT_EQ(sounds, (std::vector<std::string>(4, "LoseVoice")));
}

TEST_F(ResultWindowTest, APlaceLabelWithoutThePlaceholderIsLeftAsItIs) {
    Boot();
    RecordPlaces(21, 21, 1);
    engine::Object& window = OpenWithPlaceText("Good try!");
    EXPECT_EQ(TextOf(window, "Lose.Place"), "Good try!");
    ui->CloseWindow<ResultWindow>();
    Run(0.2);
    // The placeholder appears twice to show that each occurrence is replaced, not just the first.
    engine::Object& twice = OpenWithPlaceText("%place%, %place%");
    EXPECT_EQ(TextOf(twice, "Lose.Place"), "2nd, 2nd");
}

TEST_F(ResultWindowTest, AWinShowsTheWinBannerAndLeavesTheLoseOneAlone) {
    Boot();
    RecordPlaces(21, 21, 0);
    engine::Object& window = Open<ResultWindow>();
    EXPECT_TRUE(Shown(window, "Win"));
    EXPECT_FALSE(Shown(window, "Lose"));
    // The hidden banner keeps its raw placeholder, which shows that a win does not touch it.
    EXPECT_EQ(TextOf(window, "Lose.Place"), "You finished %place%");
    EXPECT_EQ(sounds, (std::vector<std::string>{"Win", "WinVoice"}));
}

TEST_F(ResultWindowTest, RightAfterCreationTheWayOnAndTheExtraRewardAreOffered) {
    Boot();
    // One win and one loss, since both have to offer the same choices.
    for (int place : {0, 5}) {
        Temp().Places.clear();
        RecordPlaces(21, 21, place);
        engine::Object& window = Open<ResultWindow>();
        EXPECT_FALSE(Shown(window, "RewardedPanel"));
        EXPECT_TRUE(Shown(window, "ContinuePanel"));
        EXPECT_TRUE(Shown(window, "ContinuePanel.RewardedButton"));
        EXPECT_TRUE(Shown(window, "ContinuePanel.ContinueButton"));
        ui->CloseWindow<ResultWindow>();
        Run(0.2);
    }
}

TEST_F(ResultWindowTest, AWatchedVideoGrantsThePlacesChestTwiceMoreOnce) {
    Boot();
    RecordPlaces(21, 21, 4);  // place 4's chest: 170 Gold
    // Read after the places are recorded, so the difference below holds only what the video adds:
    // 2 * 170 = 340.
    const int before = Gold();
    engine::Object& window = Open<ResultWindow>();
    Click(window, "RewardedButton");
    EXPECT_EQ(rewarded->LastPlacement(), "result_window");
    WatchVideo();
    EXPECT_EQ(Gold(), before + 2 * 170);
    EXPECT_TRUE(Temp().ExtraRewarded());
    EXPECT_FALSE(Shown(window, "RewardedButton")) << "one bonus per match";
    EXPECT_TRUE(Shown(window, "ContinuePanel"));
    // The window has to let go of the ad event once it is paid, or a later video could pay again.
    EXPECT_FALSE(rewarded->OnRewardedShown.HasListeners());
}

TEST_F(ResultWindowTest, AVideoThatNeverComesGrantsNothing) {
    // Chosen before Boot(), so the game starts with ads that never fill.
    fill = engine::services::AdFill::Never;
    Boot();
    RecordPlaces(21, 21, 4);
    const int before = Gold();
    engine::Object& window = Open<ResultWindow>();
    Click(window, "RewardedButton");
    GiveUpWaiting();
    EXPECT_EQ(Gold(), before);
    EXPECT_FALSE(Temp().ExtraRewarded());
    // Nothing was granted, so the offer stays up for another try, and no listener is left behind
    // that could pay out later.
    EXPECT_TRUE(Shown(window, "RewardedButton"));
    EXPECT_FALSE(rewarded->OnRewardedShown.HasListeners());
}

TEST_F(ResultWindowTest, ContinueAndNextLevelBothCloseTheWindow) {
    Boot();
    RecordPlaces(21, 21, 4);
    for (const char* button : {"ContinueButton", "NextLevelButton"}) {
        SCOPED_TRACE(button);
        engine::Object& window = Open<ResultWindow>();
        Click(window, button);
        EXPECT_FALSE(ui->HasWindow<ResultWindow>());
        Run(0.2);
    }
}

// ---------------------------------------------------------------------------- rating list

class RatingTest : public ResultWindowTest {
  protected:
    /// The list's live cells (not the template, not those queued for destruction), in order.
    static std::vector<vinto::game::Ui::PlaceItem*> Cells(engine::Object& window) {
        // Replaced rows remain children of the list until they are really destroyed, and the
        // template is an inactive child, so both are filtered out. Row numbers in the tests count
        // what remains.
        std::vector<vinto::game::Ui::PlaceItem*> cells;
        for (engine::Transform* child : Find(window, "Rating.List")->Children()) {
            engine::Object& cell = child->GetGameObject();
            if (cell.ActiveSelf() && !cell.IsBeingDestroyed())
                cells.push_back(cell.GetComponent<vinto::game::Ui::PlaceItem>());
        }
        return cells;
    }
    // Joins place, name and reward with spaces, as in "15 Me 70", so a test can compare a whole
    // row at once.
    static std::string Line(vinto::game::Ui::PlaceItem* cell) {
        auto text = [cell](const char* path) {
            auto* label = engine::FindByPath(cell->GetTransform(), path)
                              ->GetGameObject()
                              .GetComponent<engine::ui::Text>();
            return label->GetText();
        };
        return text("Place") + " " + text("Name") + " " + text("Reward.Amount");
    }
    static std::vector<std::string> Lines(engine::Object& window) {
        std::vector<std::string> lines;
        for (auto* cell : Cells(window))
            lines.push_back(Line(cell));
        return lines;
    }
};

TEST_F(RatingTest, ThePlayerFifteenthOfTwentyOneSeesTheListGrowAsTheBotsFall) {
    Boot();
    // The second number is how many further places to record, counting up from the last: 7 gives
    // places 20 to 14.
    RecordPlaces(21, 7, 14);  // the player has just fallen: places 20 ... 14 are known
    engine::Object& window = Open<ResultWindow>();
    EXPECT_EQ(Lines(window),
              (std::vector<std::string>{"15 Me 70", "16 Bot15 60", "17 Bot16 50", "18 Bot17 40",
                                        "19 Bot18 30", "20 Bot19 20", "21 Bot20 10"}));
    // The 14 places still missing, 13 to 0, are added while the window is open. With all 21 known
    // the list holds the best ten, and the player's row follows as an eleventh because place 14 is
    // not among them.
    RecordPlaces(21, 14, 14);
    EXPECT_EQ(Lines(window),
              (std::vector<std::string>{"#1 Bot0 210", "#2 Bot1 200", "#3 Bot2 190", "4 Bot3 180",
                                        "5 Bot4 170", "6 Bot5 160", "7 Bot6 150", "8 Bot7 140",
                                        "9 Bot8 130", "10 Bot9 120", "15 Me 70"}));
}

TEST_F(RatingTest, BeforeThePlayerHasAPlaceThereIsNoWinAndNoReward) {
    Boot();
    // Only places 20, 19 and 18 are known, so the player at 14 has none yet. The lookups answer
    // null or false, but asking for the place number itself throws.
    RecordPlaces(21, 3, 14);
    EXPECT_EQ(results->GetGodPlaceData(), nullptr);
    EXPECT_FALSE(results->GodWin());
    EXPECT_EQ(results->GetGodReward(), nullptr);
    EXPECT_THROW((void)results->GetGodPlace(), std::logic_error);
    // Records the other 18, which include place 14.
    RecordPlaces(21, 18, 14);
    ASSERT_NE(results->GetGodReward(), nullptr);
    EXPECT_EQ(results->GetGodReward()->Ident, "Place_14");
    EXPECT_EQ(results->GetGodPlace(), 14);
}

TEST_F(RatingTest, ThePodiumIsColouredAndThePlayersNameIsGreen) {
    Boot();
    RecordPlaces(21, 21, 1);
    engine::Object& window = Open<ResultWindow>();
    const auto cells = Cells(window);
    ASSERT_GE(cells.size(), 4u);
    auto colour = [](vinto::game::Ui::PlaceItem* cell, const char* path) {
        return engine::FindByPath(cell->GetTransform(), path)
            ->GetGameObject()
            .GetComponent<engine::ui::Text>()
            ->color;
    };
    // Splits 0xRRGGBB into its three bytes and scales them to 0..1: 0xF5F672 becomes 245, 246 and
    // 114, each divided by 255, with full opacity.
    auto rgb = [](unsigned v) {
        return engine::Color{((v >> 16) & 0xFF) / 255.0f, ((v >> 8) & 0xFF) / 255.0f,
                             (v & 0xFF) / 255.0f, 1.0f};
    };
    EXPECT_EQ(colour(cells[0], "Place"), rgb(0xF5F672));
    EXPECT_EQ(colour(cells[1], "Place"), rgb(0x969696));
    EXPECT_EQ(colour(cells[2], "Place"), rgb(0xFFAF32));
    EXPECT_EQ(colour(cells[3], "Place"), colour(cells[4], "Place")) << "the row's own colour";
    // Row 1 is the player's own here, so it carries the podium colour on the place and the
    // player's colour on the name.
    EXPECT_EQ(colour(cells[1], "Name"), rgb(0xA9FF36));
    EXPECT_NE(colour(cells[0], "Name"), rgb(0xA9FF36));
}

TEST_F(RatingTest, TheExtraRewardTriplesThePlayersLineWithoutRebuildingTheList) {
    Boot();
    RecordPlaces(21, 21, 4);
    engine::Object& window = Open<ResultWindow>();
    const auto cells = Cells(window);
    ASSERT_EQ(cells.size(), 10u);
    EXPECT_EQ(Line(cells[4]), "5 Me 170");
    Temp().SetExtraRewarded(true);
    // Compares pointers: the same row objects have to survive, with only their text changed.
    EXPECT_EQ(Cells(window), cells);
    // The bonus is two more chests on top of the first: 3 * 170 = 510.
    EXPECT_EQ(Line(cells[4]), "5 Me 510");
    EXPECT_EQ(Line(cells[3]), "4 Bot3 180") << "only the player's line";
}

/// The rating shows about nine rows at a time: wherever the player's row falls in the list,
/// it is scrolled into view, also as the list grows after the loss.
TEST_F(RatingTest, ThePlayersRowIsScrolledIntoViewAndStandsOut) {
    struct Case {
        // How many places are recorded, from the last one up.
        int recorded;
        // Counts from 0 and has to be among the recorded ones, or the list would have no row of
        // the player's.
        int godPlace;
    } cases[] = {{21, 16}, {21, 9}, {21, 0}, {5, 16}, {14, 14}};
    Boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.recorded << " places, the player's " << c.godPlace);
        Temp().Places.clear();
        RecordPlaces(21, c.recorded, c.godPlace);
        engine::Object& window = Open<ResultWindow>();
        // Gives the new rows time to be laid out and the list time to scroll before positions are
        // read.
        Frames(2);
        const engine::Rect view = Find(window, "Rating")
                                      ->GetGameObject()
                                      .GetComponent<engine::ui::RectTransform>()
                                      ->ScreenRect();
        bool found = false;
        for (auto* cell : Cells(window)) {
            // The spaces on both sides make this match the name between place and reward, not
            // letters inside another name.
            const bool own = Line(cell).find(" Me ") != std::string::npos;
            if (!own)
                continue;
            auto* ground = cell->GetGameObject().GetComponent<engine::ui::Image>();
            // Without this flag a list that lacks the player's row would pass, because the checks
            // sit inside the loop.
            found = true;
            const engine::Rect row =
                cell->GetGameObject().GetComponent<engine::ui::RectTransform>()->ScreenRect();
            // Screen y grows upwards here, so y is the row's lower edge and y + height its upper
            // one.
            EXPECT_GE(row.y, view.y) << "the row's bottom is in view";
            EXPECT_LE(row.y + row.height, view.y + view.height) << "and its top";
            // Compared with each other row, so the player's background has to be unlike all of
            // them and not just its neighbours.
            for (auto* other : Cells(window)) {
                if (other != cell) {
                    EXPECT_NE(other->GetGameObject().GetComponent<engine::ui::Image>()->color,
                              ground->color);
                }
            }
        }
        EXPECT_TRUE(found);
        ui->CloseWindow<ResultWindow>();
        Run(0.5);
    }
}

TEST_F(RatingTest, ThePlayersLinePulses) {
    Boot();
    RecordPlaces(21, 21, 4);
    engine::Object& window = Open<ResultWindow>();
    // With all 21 places recorded the rows start at place 0, so index 4 is the player and index 3
    // the bot just above.
    auto* me = Cells(window)[4];
    auto* bot = Cells(window)[3];
    Run(0.5);
    EXPECT_GT(me->GetTransform().LocalScale().x, 1.02f);
    EXPECT_FLOAT_EQ(bot->GetTransform().LocalScale().x, 1.0f);
    // One beat lasts 2 s: the row grows to 1.1 times its size after 1 s and is back to normal
    // after 2 s, while the bot's row does not move.
    Run(0.5);
    EXPECT_NEAR(me->GetTransform().LocalScale().x, 1.1f, 0.01f);
    Run(1.0);
    EXPECT_NEAR(me->GetTransform().LocalScale().x, 1.0f, 0.01f);
}

}  // namespace
}  // namespace hexfall::test
