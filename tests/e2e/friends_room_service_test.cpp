// The game's rooms with friends against a real room server (this build's own, on loopback).
#include "app/friends_room_service.hpp"

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <set>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "app/game_app.hpp"
#include "app/options.hpp"
#include "engine/core/engine.hpp"
#include "game/net/client_session.hpp"
#include "tests/support/headless_options.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {
namespace {

using namespace std::chrono_literals;
using vinto::game::Ui::FriendsRoom;

// This process's children that are still running (a zombie nobody reaped counts as gone).
std::set<pid_t> RunningChildren() {
    // Linux lists a child under the thread that started it, so the lists of all this process's
    // threads are joined. The entries "." and ".." lead to no such file and add nothing.
    std::set<pid_t> children;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return children;
    while (const dirent* task = readdir(tasks)) {
        std::ifstream list(std::string("/proc/self/task/") + task->d_name + "/children");
        for (pid_t pid = 0; list >> pid;) {
            // The first three fields of stat are the pid, the name and the state. A child that
            // disappears between the two reads makes the extraction fail and is left out, like one
            // in state Z or X.
            std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
            std::string number, name, state;
            if (stat >> number >> name >> state && state != "Z" && state != "X")
                children.insert(pid);
        }
    }
    closedir(tasks);
    return children;
}

class FriendsRoomServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Options options = HeadlessOptions(data.Path());
        options.seed = 3;
        engine = BootGame(options);
        // The service is added under its FriendsRoom interface, so the call hands back that type.
        // The cast down is valid because the object made here is a FriendsRoomService. The server
        // gets a data directory of its own, apart from the game's.
        room = &static_cast<FriendsRoomService&>(
            engine->AddSubsystem(std::unique_ptr<FriendsRoom>(std::make_unique<FriendsRoomService>(
                *engine, HEXFALL_BINARY,
                std::vector<std::string>{"--assets", AssetDir().string(), "--data-dir",
                                         (data.Path() / "server").string()}))));
        // Taken last, so that children already running after the boot are not mistaken for the
        // server.
        before = RunningChildren();
    }

    /// Runs frames on the wall clock until `done` (at most 15 s); whether it came.
    bool RunUntil(const std::function<bool()>& done) {
        // The server is another process and needs real time, so the limit is on the steady clock
        // and each frame is followed by a short sleep. The condition is tested before the
        // deadline, so a success that arrives late in the wait still counts.
        const auto deadline = std::chrono::steady_clock::now() + 15s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            engine->Tick(kHeadlessFrameDelta);
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }
    /// The children started since SetUp that still run.
    std::set<pid_t> NewChildren() {
        std::set<pid_t> now = RunningChildren();
        for (pid_t pid : before)
            now.erase(pid);
        return now;
    }
    bool ServerGone() {
        // Polls for about 3 s (300 times 10 ms) without ticking the engine, so it also works once
        // the engine has been destroyed.
        for (int i = 0; i < 300 && !NewChildren().empty(); ++i)
            std::this_thread::sleep_for(10ms);
        return NewChildren().empty();
    }
    /// Hosts and waits for the room's welcome.
    void HostAndWait() {
        room->Host();
        // Hosted is set as soon as Host returns, while the welcome needs frames and an answer from
        // the server.
        ASSERT_NE(room->Hosted(), nullptr);
        ASSERT_TRUE(RunUntil([this] { return room->Waiting(); })) << "welcomed into the room";
    }

    LogCapture logs;
    TempDir data;
    std::unique_ptr<engine::Engine> engine;
    FriendsRoomService* room = nullptr;
    std::set<pid_t> before;
};

TEST_F(FriendsRoomServiceTest, HostingServesARoomFromThisProgramAndJoinsItAsItsHost) {
    HostAndWait();
    EXPECT_NE(room->Hosted()->port, 0);
    EXPECT_EQ(NewChildren().size(), 1u) << "the server runs as this game's child";
    EXPECT_TRUE(room->IsHost()) << "the secret made this game the host";
    EXPECT_EQ(room->People(), std::vector<std::string>{"Player"});
    // A second call while a room is open must not start another process, so the number of children
    // stays at one.
    room->Host();
    EXPECT_EQ(NewChildren().size(), 1u) << "one room at a time";

    int told = 0;
    // Subscribed before the start is requested, so the change that the start causes is counted.
    room->OnRosterChanged.Subscribe([&] { ++told; });
    room->RequestStart();
    EXPECT_TRUE(RunUntil([this] { return !room->Waiting(); })) << "the host's Play starts it";
    // Starting the match ends the waiting but not the membership: InRoom stays true while Waiting
    // turns false.
    EXPECT_TRUE(room->InRoom());
    EXPECT_GE(told, 1) << "the windows hear of the match";
}

TEST_F(FriendsRoomServiceTest, LeavingTheRoomEndsItsServerWithoutAWarning) {
    HostAndWait();
    std::vector<std::string> ended;
    // The handler is in place before Leave, so the ending cannot be missed. Comparing the whole
    // list also fails the test if the end is announced twice.
    room->OnEnded.Subscribe([&](const std::string& message) { ended.push_back(message); });
    engine->FindObjectOfType<vinto::game::net::ClientSession>()->Leave();
    ASSERT_TRUE(RunUntil([this] { return !room->InRoom(); }));
    EXPECT_EQ(ended, std::vector<std::string>{""});
    EXPECT_EQ(room->Hosted(), nullptr);
    EXPECT_TRUE(ServerGone());
}

TEST_F(FriendsRoomServiceTest, AGameThatQuitsEndsItsServer) {
    HostAndWait();
    // Destroying the engine destroys the service too. The room pointer dangles from here on, and
    // ServerGone does not use it.
    engine.reset();
    EXPECT_TRUE(ServerGone());
}

TEST_F(FriendsRoomServiceTest, JoinsOnlyAnAddressAndCallsOffAnAttempt) {
    // An unclosed bracket and port 0 are both refused by an exception, before the service counts
    // as being in a room.
    EXPECT_THROW(room->Join("[::1"), std::invalid_argument);
    EXPECT_THROW(room->Join("127.0.0.1:0"), std::invalid_argument);
    EXPECT_FALSE(room->InRoom());

    // Nobody serves port 9: the attempt runs until it is called off.
    room->Join("127.0.0.1:9");
    // An attempt already counts as being in the room, but Waiting becomes true only with a
    // welcome.
    EXPECT_TRUE(room->InRoom());
    EXPECT_FALSE(room->Waiting());
    room->Leave();
    // Leave does not have to finish at once, so frames are run until the state has cleared.
    EXPECT_TRUE(RunUntil([this] { return !room->InRoom(); }));
}

}  // namespace
}  // namespace hexfall::test
