#include <signal.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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

/// The player's record as a run saved it in its data directory.
nlohmann::json GodRecord(const std::filesystem::path& dataDir) {
    std::ifstream in(dataDir / "prefs.json");
    const auto prefs = nlohmann::json::parse(in, nullptr, false);
    if (!prefs.is_object() || !prefs.contains("god") || !prefs["god"].is_string())
        return nlohmann::json::object();
    auto god = nlohmann::json::parse(prefs["god"].get<std::string>(), nullptr, false);
    return god.is_object() ? god : nlohmann::json::object();
}

/// One frame of a --net-trace: when, the server step it showed, and each car drawn.
struct TraceFrame {
    double wall = 0.0;
    double step = 0.0;
    int own = -1;
    std::map<int, std::array<double, 3>> cars;
};

/// The frames of a trace, split into matches where the step shown goes back.
std::vector<std::vector<TraceFrame>> TraceMatches(const std::filesystem::path& file) {
    std::vector<std::vector<TraceFrame>> matches;
    std::ifstream in(file);
    double last = 0.0;
    for (std::string line; std::getline(in, line);) {
        const auto json = nlohmann::json::parse(line, nullptr, false);
        if (!json.is_object() || !json.contains("cars"))
            continue;
        TraceFrame frame{json["wall"], json["step"], json["own"], {}};
        for (const auto& car : json["cars"])
            frame.cars[car[0].get<int>()] = {car[1], car[2], car[3]};
        if (matches.empty() || frame.step < last - 50.0)
            matches.emplace_back();
        last = frame.step;
        matches.back().push_back(std::move(frame));
    }
    return matches;
}

/// The median distance (m) between a client's own car as it drew it and the same car as
/// another client drew it at the same moment, over one match of each.
double OwnCarGap(const std::vector<TraceFrame>& own, const std::vector<TraceFrame>& other) {
    std::vector<double> gaps;
    auto there = other.begin();
    for (const TraceFrame& frame : own) {
        while (there != other.end() && there->wall < frame.wall)
            ++there;
        if (there == other.end())
            break;
        const auto mine = frame.cars.find(frame.own);
        const auto theirs = there->cars.find(frame.own);
        if (mine == frame.cars.end() || theirs == there->cars.end())
            continue;
        double squared = 0.0;
        for (std::size_t axis = 0; axis < 3; ++axis)
            squared += std::pow(mine->second[axis] - theirs->second[axis], 2.0);
        gaps.push_back(std::sqrt(squared));
    }
    if (gaps.empty())
        return std::numeric_limits<double>::infinity();
    std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
    return gaps[gaps.size() / 2];
}

/// The lowest any car was drawn (m) in a trace's matches.
double LowestCar(const std::vector<std::vector<TraceFrame>>& matches) {
    double lowest = std::numeric_limits<double>::infinity();
    for (const auto& match : matches)
        for (const TraceFrame& frame : match)
            for (const auto& [seat, position] : frame.cars)
                lowest = std::min(lowest, position[1]);
    return lowest;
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
        const std::filesystem::path data = dir.Path() / ("client" + std::to_string(clients.size()));
        clients.push_back(std::make_unique<HexfallProcess>(std::vector<std::string>{
            "--headless", "--autoplay", "--join", "127.0.0.1:" + port, "--matches",
            std::to_string(matches), "--data-dir", data.string(), "--net-trace",
            TraceOf(clients.size()).string()}));
    }
    [[nodiscard]] std::filesystem::path TraceOf(std::size_t client) const {
        return dir.Path() / ("trace" + std::to_string(client) + ".jsonl");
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
    // Honest clients on loopback: every drive step of every match is taken, the later matches'
    // too (a client numbering each match from one again has them dropped as replayed).
    EXPECT_EQ(server->out.find("\ndropped: "), std::string::npos) << server->out;
    for (std::size_t i = 0; i < clients.size(); ++i) {
        EXPECT_EQ(clients[i].exitCode, 0) << clients[i].err;
        EXPECT_EQ(MatchLines(clients[i].out), want) << clients[i].out;
        // Each match counted for the person's own record, on their machine.
        const auto god = GodRecord(room.dir.Path() / ("client" + std::to_string(i)));
        EXPECT_EQ(god.value("_attemptsCount", -1), kMatches) << god.dump();
    }
    // Each own car, predicted ahead of the server, stays close to where the others draw it in
    // every match, not only in the first; and no screen draws a car falling on under the water.
    const auto first = TraceMatches(room.TraceOf(0));
    const auto second = TraceMatches(room.TraceOf(1));
    ASSERT_EQ(first.size(), static_cast<std::size_t>(kMatches));
    ASSERT_EQ(second.size(), static_cast<std::size_t>(kMatches));
    for (std::size_t match = 0; match < first.size(); ++match) {
        EXPECT_LT(OwnCarGap(first[match], second[match]), 1.5) << "match " << match + 1;
        EXPECT_LT(OwnCarGap(second[match], first[match]), 1.5) << "match " << match + 1;
    }
    EXPECT_GT(LowestCar(first), -2.0);
    EXPECT_GT(LowestCar(second), -2.0);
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
