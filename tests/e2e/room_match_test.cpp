#include <signal.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/hexfall_process.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {
namespace {

using std::chrono::steady_clock;

// A match takes some 40 s of wall clock: gathering, countdown, play and the winner's moment.
constexpr double kPerMatch = 75.0;

/// The lines of a room's matches a process printed: each match's header and its places.
std::vector<std::string> MatchLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("Match ") || (line.size() > 4 && line.starts_with("  ")))
            lines.push_back(line);
    return lines;
}

int PlacesIn(const std::vector<std::string>& lines) {
    int places = 0;
    for (const std::string& line : lines)
        places += line.starts_with("  ");
    return places;
}

/// Waits (at most `seconds`) for the server's first line and returns the port it names.
std::optional<std::string> PortOf(HexfallProcess& server, double seconds) {
    const std::string prefix = "hexfall server: listening on port ";
    const auto until = steady_clock::now() + std::chrono::duration<double>(seconds);
    while (steady_clock::now() < until) {
        const std::string out = server.OutSoFar();
        if (const auto end = out.find('\n'); end != std::string::npos)
            return out.starts_with(prefix)
                       ? std::optional(out.substr(prefix.size(), end - prefix.size()))
                       : std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
}

/// Waits (at most `seconds`) until `process` has printed `text`.
bool WaitForText(HexfallProcess& process, const std::string& text, double seconds) {
    const auto until = steady_clock::now() + std::chrono::duration<double>(seconds);
    while (steady_clock::now() < until) {
        if (process.OutSoFar().find(text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

struct Room {
    TempDir dir;
    std::unique_ptr<HexfallProcess> server;
    std::vector<std::unique_ptr<HexfallProcess>> clients;
    std::string port;

    bool Open(int players, int matches) {
        server = std::make_unique<HexfallProcess>(std::vector<std::string>{
            "--server", "--port", "0", "--players", std::to_string(players), "--matches",
            std::to_string(matches), "--data-dir", (dir.Path() / "server").string()});
        const auto found = PortOf(*server, 60.0);
        port = found.value_or("");
        return found.has_value();
    }
    void Join(int matches) {
        const std::string data =
            (dir.Path() / ("client" + std::to_string(clients.size()))).string();
        clients.push_back(std::make_unique<HexfallProcess>(
            std::vector<std::string>{"--headless", "--autoplay", "--join", "127.0.0.1:" + port,
                                     "--matches", std::to_string(matches), "--data-dir", data}));
    }
};

TEST(RoomMatch, EveryClientSeesTheMatchesTheServerPlayed) {
    constexpr int kMatches = 3;
    Room room;
    ASSERT_TRUE(room.Open(3, kMatches));
    for (int i = 0; i < 3; ++i)
        room.Join(kMatches);
    std::vector<ProcessResult> clients;
    for (auto& client : room.clients) {
        auto result = client->WaitFor(kPerMatch * kMatches + 30.0);
        ASSERT_TRUE(result) << "a client did not finish in time";
        clients.push_back(*result);
    }
    const auto server = room.server->WaitFor(30.0);
    ASSERT_TRUE(server) << "the server did not finish in time";
    EXPECT_EQ(server->exitCode, 0) << server->err;
    const auto want = MatchLines(server->out);
    EXPECT_EQ(PlacesIn(want), kMatches * 21) << server->out;
    EXPECT_NE(server->out.find("\nroom: "), std::string::npos) << server->out;
    for (const ProcessResult& client : clients) {
        EXPECT_EQ(client.exitCode, 0) << client.err;
        EXPECT_EQ(MatchLines(client.out), want) << client.out;
    }
}

TEST(RoomMatch, APersonWhoIsGoneIsDrivenByABotAndTheOthersFinish) {
    Room room;
    ASSERT_TRUE(room.Open(3, 1));
    for (int i = 0; i < 3; ++i)
        room.Join(1);
    // Killed once the match is under way: the server hears of it only by the silence.
    ASSERT_TRUE(WaitForText(*room.clients[2], "Match 1", kPerMatch));
    std::this_thread::sleep_for(std::chrono::seconds(4));
    room.clients[2]->Signal(SIGKILL);
    std::vector<ProcessResult> rest;
    for (int i = 0; i < 2; ++i) {
        auto result = room.clients[static_cast<std::size_t>(i)]->WaitFor(kPerMatch + 30.0);
        ASSERT_TRUE(result) << "a client did not finish in time";
        rest.push_back(*result);
    }
    const auto server = room.server->WaitFor(30.0);
    ASSERT_TRUE(server) << "the server did not finish in time";
    EXPECT_EQ(server->exitCode, 0) << server->err;
    EXPECT_NE(server->out.find("the person left; its bot drives from now on"), std::string::npos)
        << server->out;
    const auto want = MatchLines(server->out);
    EXPECT_EQ(PlacesIn(want), 21) << server->out;
    for (const ProcessResult& client : rest) {
        EXPECT_EQ(client.exitCode, 0) << client.err;
        EXPECT_EQ(MatchLines(client.out), want) << client.out;
    }
    // What a client received, played back through the same client, reaches the same places.
    const auto replay =
        RunHexfall({"--headless", "--replay",
                    (room.dir.Path() / "client0" / "replays" / "last-room.hxrm").string()});
    EXPECT_EQ(replay.exitCode, 0) << replay.err;
    EXPECT_EQ(MatchLines(replay.out), want) << replay.out;
}

TEST(RoomMatch, AServerThatGoesAwayEndsTheClientsRunSayingSo) {
    Room room;
    ASSERT_TRUE(room.Open(1, 1));
    room.Join(1);
    ASSERT_TRUE(WaitForText(*room.clients[0], "Match 1", kPerMatch));
    room.server->Signal(SIGKILL);
    const auto client = room.clients[0]->WaitFor(30.0);
    ASSERT_TRUE(client) << "the client did not notice in time";
    EXPECT_EQ(client->exitCode, 1);
    EXPECT_NE(client->err.find("hexfall: the server went away; the match ended"), std::string::npos)
        << client->err;
    // The record was saved on the way out, and the room's stream with it.
    EXPECT_TRUE(
        std::filesystem::exists(room.dir.Path() / "client0" / "replays" / "last-room.hxrm"));
}

}  // namespace
}  // namespace hexfall::test
