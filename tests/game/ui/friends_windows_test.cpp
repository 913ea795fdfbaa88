/*
 * Checks hosting, joining, waiting in and leaving a room of friends, with a fake room in place of
 * the network. The windows call the room, which logs most requests in `calls`; the test then plays
 * the server by seating people or ending the room, and the windows react to those events. The room
 * has to be added to the engine before the menu opens, because the menu offers friends only when
 * there is one. After an event, a short run lets windows open and close before the test looks for
 * them.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ui/windows/base_info_window.hpp"
#include "engine/ui/input_field.hpp"
#include "game/ui/friends_room.hpp"
#include "game/ui/friends_window.hpp"
#include "game/ui/main_menu_window.hpp"
#include "game/ui/waiting_players_window.hpp"
#include "tests/game/ui/windows_fixture.hpp"

namespace hexfall::test {
namespace {

using vinto::core::UI::Windows::WarningWindow;
using vinto::game::Ui::FriendsRoom;
using vinto::game::Ui::FriendsWindow;
using vinto::game::Ui::MainMenuWindow;
using vinto::game::Ui::WaitingPlayersWindow;

/// A room with no network behind it: the test says what the server would.
class FakeRoom : public FriendsRoom {
  public:
    // The call is logged before the failure is thrown, so an attempt that fails still counts as
    // one. On failure neither `hosted` nor `inRoom` changes, and the room can be hosted again.
    void Host() override {
        calls.push_back("host");
        if (!hostFailure.empty())
            throw std::runtime_error(hostFailure);
        hosted = HostedRoom{40123, {"192.168.1.20", "10.0.0.5"}};
        inRoom = true;
    }
    // An exclamation mark stands for an address that cannot be parsed. It is refused before
    // anything is logged, so `calls` stays empty for it. Success only means that connecting has
    // begun; `waiting` is set later by Seat().
    void Join(const std::string& address) override {
        if (address.find('!') != std::string::npos)
            throw std::invalid_argument("not a host name");
        calls.push_back("join " + address);
        inRoom = true;
    }
    // Points into the optional, so the result is good only until EndWith() resets it. Null means
    // this player is a guest or in no room.
    const HostedRoom* Hosted() const override { return hosted ? &*hosted : nullptr; }
    bool InRoom() const override { return inRoom; }
    bool Waiting() const override { return waiting; }
    bool IsHost() const override { return hosted.has_value(); }
    std::vector<std::string> People() const override { return people; }
    int Bots() const override { return bots; }
    // Only logs the wish. The match starts when the test clears `waiting` and announces it, as the
    // server's answer would.
    void RequestStart() override { calls.push_back("start"); }
    // Ends the room with an empty message, which is how the windows tell a player's own choice
    // from a failure worth a warning.
    void Leave() override {
        calls.push_back("leave");
        EndWith("");
    }

    /// The server seats these people; the room waits for its match.
    void Seat(std::vector<std::string> names) {
        // State is set before the event goes out, because listeners read it back through People()
        // and Waiting(). `inRoom` is left alone, so a test has to host, join or set it first.
        people = std::move(names);
        waiting = true;
        OnRosterChanged.Invoke();
    }
    // Clears the room's flags before End() passes the message on, so that whoever reacts already
    // finds no room. The names and the bot count are kept.
    void EndWith(const std::string& message) {
        inRoom = waiting = false;
        hosted.reset();
        End(message);
    }

    std::vector<std::string> calls;
    // Empty lets Host() succeed; any other text becomes the message of the exception it throws.
    std::string hostFailure;
    std::optional<HostedRoom> hosted;
    std::vector<std::string> people;
    // Changing this announces nothing by itself. Set it before Seat(), whose event makes the
    // window read it.
    int bots = 0;
    bool inRoom = false;
    bool waiting = false;
};

class FriendsWindowsTest : public WindowsTest {
  protected:
    /// Boots with a room, and opens the menu and "Play with friends" above it.
    engine::Object& OpenFriends() {
        Boot();
        // The engine takes ownership, so `room` is only a borrowed pointer. It is handed over as a
        // FriendsRoom, the type the game asks for, and cast back to reach the fake's own members.
        room = &static_cast<FakeRoom&>(
            engine->AddSubsystem(std::unique_ptr<FriendsRoom>(std::make_unique<FakeRoom>())));
        Click(Open<MainMenuWindow>(0), "FriendsButton");
        Run(0.2);
        engine::Object* friends = nullptr;
        // The click opens the window without returning it, so it is looked up among the open ones
        // by its component.
        for (engine::Object* window : ui->Windows())
            if (window->GetComponent<FriendsWindow>())
                friends = window;
        EXPECT_NE(friends, nullptr);
        return *friends;
    }
    static bool Interactable(engine::Object& window, const std::string& path) {
        return Find(window, path)->GetGameObject().GetComponent<engine::ui::Button>()->interactable;
    }
    void Type(engine::Object& window, const std::string& text) {
        Find(window, "JoinField")
            ->GetGameObject()
            .GetComponent<engine::ui::InputField>()
            ->SetText(text);
    }
    // Null when no waiting window is open, so callers assert on the result before using it.
    engine::Object* Waiting() {
        for (engine::Object* window : ui->Windows())
            if (window->GetComponent<WaitingPlayersWindow>())
                return window;
        return nullptr;
    }

    // The placeholder cannot equal a message a test expects, so a missing warning shows up as a
    // readable mismatch and not as a crash.
    std::string WarningText() {
        for (engine::Object* window : ui->Windows())
            if (auto* warning = window->GetComponent<WarningWindow>())
                return warning->DescriptionText();
        return "<no warning>";
    }

    FakeRoom* room = nullptr;
};

TEST_F(FriendsWindowsTest, TheMenuOffersFriendsOnlyWhereTheGameCanHostAndJoin) {
    Boot();
    EXPECT_FALSE(Shown(Open<MainMenuWindow>(0), "FriendsButton"));
    // The first menu was opened without a room, so it is closed and a new one opened to see the
    // button appear.
    ui->CloseWindow<MainMenuWindow>();
    Run(0.2);
    engine->AddSubsystem(std::unique_ptr<FriendsRoom>(std::make_unique<FakeRoom>()));
    engine::Object& menu = Open<MainMenuWindow>(0);
    EXPECT_TRUE(Shown(menu, "FriendsButton"));
    Click(menu, "FriendsButton");
    EXPECT_TRUE(ui->HasWindow<FriendsWindow>());
    EXPECT_TRUE(ui->HasWindow<MainMenuWindow>()) << "the menu stays beneath";
}

TEST_F(FriendsWindowsTest, HostingNamesTheAddressesAndPortFriendsJoinAt) {
    engine::Object& friends = OpenFriends();
    Click(friends, "HostButton");
    EXPECT_EQ(room->calls, std::vector<std::string>{"host"});
    // The port is repeated after each address, so a friend can type any one of the entries as it
    // stands.
    EXPECT_EQ(TextOf(friends, "HostInfo"),
              "Friends join at 192.168.1.20:40123, 10.0.0.5:40123 (UDP port 40123 must be open "
              "to them)");
    EXPECT_FALSE(Interactable(friends, "HostButton"));
    EXPECT_FALSE(Interactable(friends, "JoinButton"));
    Click(friends, "HostButton");
    EXPECT_EQ(room->calls.size(), 1u) << "one room at a time";
}

TEST_F(FriendsWindowsTest, AServerThatDoesNotStartIsNamedAndHostCanBePressedAgain) {
    engine::Object& friends = OpenFriends();
    // The text reaches the window as the exception's message, and the window puts its own words in
    // front of it.
    room->hostFailure = "the server did not say its port within 5000 ms";
    Click(friends, "HostButton");
    EXPECT_EQ(TextOf(friends, "Message"),
              "The room did not start: the server did not say its port within 5000 ms");
    EXPECT_TRUE(Interactable(friends, "HostButton"));
    EXPECT_TRUE(Interactable(friends, "JoinButton"));
}

TEST_F(FriendsWindowsTest, JoiningTakesTheTypedAddressAndNamesOneThatIsNot) {
    engine::Object& friends = OpenFriends();
    Type(friends, "bad!host:99");
    Click(friends, "JoinButton");
    EXPECT_TRUE(room->calls.empty());
    EXPECT_EQ(TextOf(friends, "Message"), "Cannot join \"bad!host:99\": not a host name");
    EXPECT_TRUE(Interactable(friends, "JoinButton"));

    // The spaces around the address are part of the test: the room has to receive it without them.
    Type(friends, "  192.168.1.20:40123 ");
    Click(friends, "JoinButton");
    EXPECT_EQ(room->calls, std::vector<std::string>{"join 192.168.1.20:40123"});
    EXPECT_EQ(TextOf(friends, "Message"), "Connecting to 192.168.1.20:40123...");
    EXPECT_FALSE(Interactable(friends, "HostButton"));
}

TEST_F(FriendsWindowsTest, TheHostWaitsWithTheRosterAndStartsTheMatch) {
    engine::Object& friends = OpenFriends();
    Click(friends, "HostButton");
    // Being seated is what moves the host on: the friends window and the menu both give way to the
    // waiting window.
    room->Seat({"Ann"});
    Run(0.3);
    EXPECT_FALSE(ui->HasWindow<FriendsWindow>());
    EXPECT_FALSE(ui->HasWindow<MainMenuWindow>());
    engine::Object* waiting = Waiting();
    ASSERT_NE(waiting, nullptr);
    EXPECT_TRUE(Shown(*waiting, "Room"));
    EXPECT_EQ(TextOf(*waiting, "Roster"), "Ann");
    EXPECT_EQ(TextOf(*waiting, "Address"), "Friends join at 192.168.1.20:40123, 10.0.0.5:40123");
    EXPECT_TRUE(Shown(*waiting, "PlayButton"));
    EXPECT_FALSE(Shown(*waiting, "StartHint"));

    room->Seat({"Ann", "Bob", "Cleo"});
    // Read without running a frame, so the roster has to be rewritten within the event itself.
    EXPECT_EQ(TextOf(*waiting, "Roster"), "Ann\nBob\nCleo");
    // One bot is named in the singular and 18 in the plural; with none, as above, the line is left
    // out.
    room->bots = 1;
    room->Seat({"Ann", "Bob"});
    EXPECT_EQ(TextOf(*waiting, "Roster"), "Ann\nBob\nand 1 bot");
    room->bots = 18;
    room->Seat({"Ann", "Bob", "Cleo"});
    EXPECT_EQ(TextOf(*waiting, "Roster"), "Ann\nBob\nCleo\nand 18 bots");
    Click(*waiting, "PlayButton");
    EXPECT_EQ(room->calls, (std::vector<std::string>{"host", "start"}));

    room->waiting = false;  // the server started the match
    // The player is still in the room here. It is Waiting() turning false that closes the window.
    room->OnRosterChanged.Invoke();
    Run(0.3);
    EXPECT_FALSE(ui->HasWindow<WaitingPlayersWindow>());
}

// Joining leaves `hosted` empty, so the window treats this player as a guest: no start button and
// no address, but a hint that the host starts the match.
TEST_F(FriendsWindowsTest, AGuestWaitsForTheHost) {
    engine::Object& friends = OpenFriends();
    Type(friends, "192.168.1.20");
    Click(friends, "JoinButton");
    room->Seat({"Ann", "Bob"});
    Run(0.3);
    engine::Object* waiting = Waiting();
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(TextOf(*waiting, "Roster"), "Ann\nBob");
    EXPECT_FALSE(Shown(*waiting, "PlayButton"));
    EXPECT_FALSE(Shown(*waiting, "Address"));
    EXPECT_TRUE(Shown(*waiting, "StartHint"));
}

TEST_F(FriendsWindowsTest, ARoomThatEndsIsNamedInAWarningOverTheMenu) {
    engine::Object& friends = OpenFriends();
    Type(friends, "192.168.1.20");
    Click(friends, "JoinButton");
    // Ends while still connecting, before anyone was seated, so the friends window is still open
    // and has to become usable again.
    room->EndWith("the server refused: another build");
    Run(0.3);
    EXPECT_EQ(WarningText(), "the server refused: another build");
    EXPECT_TRUE(ui->HasWindow<MainMenuWindow>());
    EXPECT_TRUE(Interactable(friends, "JoinButton")) << "ready for another try";
    EXPECT_EQ(TextOf(friends, "Message"), "");

    // Ended while waiting: the menu comes back with the warning over it.
    Click(friends, "JoinButton");
    room->Seat({"Ann"});
    Run(0.3);
    // Closes the first warning, so that the text read at the end can only come from the second.
    ui->CloseWindow<WarningWindow>();
    Run(0.3);
    room->EndWith("the server went away; the match ended");
    Run(0.3);
    EXPECT_FALSE(ui->HasWindow<WaitingPlayersWindow>());
    EXPECT_TRUE(ui->HasWindow<MainMenuWindow>());
    EXPECT_EQ(WarningText(), "the server went away; the match ended");
}

TEST_F(FriendsWindowsTest, ARoomThatEndsInAMatchWarnsOnceTheMenuIsBack) {
    engine::Object& friends = OpenFriends();
    Type(friends, "192.168.1.20");
    Click(friends, "JoinButton");
    room->Seat({"Ann"});
    Run(0.3);
    ui->CloseWindow<WaitingPlayersWindow>();  // the match is on
    Run(0.3);
    // Neither the menu nor the waiting window is open now, so the message has to be kept until a
    // menu appears, then shown a single time.
    room->EndWith("the server went away; the match ended");
    Run(0.3);
    EXPECT_FALSE(ui->HasWindow<WarningWindow>()) << "no menu yet";
    Open<MainMenuWindow>(0);
    Run(0.3);
    EXPECT_EQ(WarningText(), "the server went away; the match ended");
    ui->CloseWindow<WarningWindow>();
    Run(0.3);
    EXPECT_FALSE(ui->HasWindow<WarningWindow>()) << "once";
}

TEST_F(FriendsWindowsTest, ClosingTheWindowCallsOffAJoinStillConnecting) {
    engine::Object& friends = OpenFriends();
    Type(friends, "192.168.1.20");
    Click(friends, "JoinButton");
    Click(friends, "CloseButton");
    Run(0.3);
    // Closing before being seated has to leave the room as well. The empty message of Leave()
    // keeps the warning away.
    EXPECT_EQ(room->calls, (std::vector<std::string>{"join 192.168.1.20", "leave"}));
    EXPECT_FALSE(ui->HasWindow<WarningWindow>());

    // Welcomed: the window closes itself and the room goes on.
    Click(Open<MainMenuWindow>(0), "FriendsButton");
    Run(0.3);
    room->calls.clear();
    room->Host();
    room->Seat({"Ann"});
    Run(0.3);
    // No "leave" here: the window closed because the player was seated, and that must not end the
    // room.
    EXPECT_EQ(room->calls, std::vector<std::string>{"host"});
    EXPECT_TRUE(room->InRoom());
}

TEST_F(FriendsWindowsTest, LeavingByOnesOwnChoiceWarnsOfNothing) {
    OpenFriends();
    // Goes straight to the ending, as Leave() would, but without logging a call.
    room->EndWith("");
    Run(0.3);
    EXPECT_FALSE(ui->HasWindow<WarningWindow>());
}

TEST_F(FriendsWindowsTest, WhileARoomWaitsTheWaitingWindowStandsInForTheMenu) {
    // A room joined at start-up: the menu of one's own game would offer a match of one's own.
    Boot();
    room = &static_cast<FakeRoom&>(
        engine->AddSubsystem(std::unique_ptr<FriendsRoom>(std::make_unique<FakeRoom>())));
    Open<MainMenuWindow>(0);
    // No button was pressed to join, so the flag is set by hand; Seat() alone would not set it.
    room->inRoom = true;
    room->Seat({"Ann", "Bob"});
    Run(0.3);
    EXPECT_FALSE(ui->HasWindow<MainMenuWindow>());
    ASSERT_NE(Waiting(), nullptr);
    EXPECT_EQ(TextOf(*Waiting(), "Roster"), "Ann\nBob");

    // Back between matches: the scene's menu gives way again.
    ui->CloseWindow<WaitingPlayersWindow>();
    Run(0.3);
    // No roster event follows this time, so opening the menu has to be enough to bring the waiting
    // window back.
    Open<MainMenuWindow>(0);
    Run(0.3);
    EXPECT_FALSE(ui->HasWindow<MainMenuWindow>());
    EXPECT_NE(Waiting(), nullptr);
}

TEST_F(FriendsWindowsTest, AMatchOfOnesOwnWaitsWithoutARoom) {
    Boot();
    // A room exists but nobody is in it, so the window must go by the room's state and not by its
    // mere presence.
    engine->AddSubsystem(std::unique_ptr<FriendsRoom>(std::make_unique<FakeRoom>()));
    engine::Object& waiting = Open<WaitingPlayersWindow>();
    EXPECT_FALSE(Shown(waiting, "Room"));
    EXPECT_EQ(TextOf(waiting, "Title"), "Waiting for players...");
}

}  // namespace
}  // namespace hexfall::test
