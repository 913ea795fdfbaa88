/*
 * Runs ServerProcess against short shell scripts, so real children, pipes and signals are used
 * without a game server. A typical test starts a child, waits for the port in its listening line,
 * then stops it and looks its pid up in /proc, which ties the file to Linux. The long-lived
 * scripts sleep 30 s, so a child gone within 5 s was ended and did not simply finish. Their `exec`
 * puts the sleep in the shell's place, so the pid and the signals belong to the sleep itself.
 */
#include "app/server_process.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <thread>

namespace hexfall {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A stand-in server: a shell running `script`.
ServerProcess Shell(const std::string& script, const std::vector<std::string>& environment = {}) {
    return ServerProcess("/bin/sh", {"-c", script}, environment);
}

// Whether `pid` is gone or only a zombie nobody reaped (a container's first process may not).
bool Ended(pid_t pid) {
    // The file reads like `4711 (sleep) S ...`, so the third word is the state; this holds while
    // the process name has no blank in it, as with sh and sleep. A file that cannot be read counts
    // as a process that is gone.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string number, name, state;
    if (!(stat >> number >> name >> state))
        return true;
    return state == "Z" || state == "X";
}

TEST(ServerProcess, ReadsOnlyTheListeningLine) {
    const std::vector<std::pair<std::string, std::optional<std::uint16_t>>> cases = {
        {"hexfall server: listening on port 7457", 7457},
        {"hexfall server: listening on port 1", 1},
        {"hexfall server: listening on port 65535", 65535},
        {"hexfall server: listening on port 0", std::nullopt},
        {"hexfall server: listening on port 65536", std::nullopt},
        {"hexfall server: listening on port ", std::nullopt},
        {"hexfall server: listening on port 12ab", std::nullopt},
        {"hexfall server: listening on port -5", std::nullopt},
        {"hexfall: cannot bind port 7457", std::nullopt},
        {"", std::nullopt},
    };
    // 0 and 65536 sit just outside the accepted 1 to 65535; a cast to 16 bits without a range
    // check would turn 65536 into 0.
    for (const auto& [line, port] : cases)
        EXPECT_EQ(ParseListeningLine(line), port) << line;
}

TEST(ServerProcess, ReadsThePortFromTheEnvironmentItGaveThenStops) {
    // The port comes back through the environment the child was given, the way the host's
    // secret reaches a real server.
    ServerProcess server = Shell(
        "echo \"hexfall server: listening on port $TEST_PORT\"; "
        "echo first; echo second; exec sleep 30",
        {"TEST_PORT=4242"});
    EXPECT_EQ(server.WaitForPort(5s), 4242);
    std::vector<std::string> lines;
    // Output arrives in its own time, so one Drain may give nothing or a single line: up to 500
    // tries 10 ms apart, about 5 s, gather both in order.
    for (int i = 0; i < 500 && lines.size() < 2; ++i) {
        for (std::string& line : server.Drain())
            lines.push_back(std::move(line));
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(server.Running());
    const pid_t pid = server.Pid();
    EXPECT_EQ(server.Stop(), 128 + SIGTERM);
    EXPECT_FALSE(server.Running());
    EXPECT_TRUE(Ended(pid));
    EXPECT_EQ(server.Stop(), 128 + SIGTERM);  // a second stop changes nothing
}

TEST(ServerProcess, AChildThatNeverSaysItsPortIsTimedOutAndEnded) {
    ServerProcess server = Shell("exec sleep 30");
    const auto start = Clock::now();
    EXPECT_THROW(server.WaitForPort(300ms), std::runtime_error);
    EXPECT_LT(Clock::now() - start, 5s);
    EXPECT_FALSE(server.Running());
    EXPECT_TRUE(Ended(server.Pid()));
}

TEST(ServerProcess, SaysWhyAServerDidNotListen) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"exit 3", "exit code 3"},
        {"echo 'hexfall: port 7457 is taken'; exec sleep 30", "port 7457 is taken"},
    };
    for (const auto& [script, why] : cases) {
        ServerProcess server = Shell(script);
        try {
            server.WaitForPort(5s);
            ADD_FAILURE() << script << " gave a port";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << e.what();
        }
        EXPECT_FALSE(server.Running()) << script;
    }
    EXPECT_THROW(ServerProcess("/nonexistent/hexfall", {}, {}).WaitForPort(5s), std::runtime_error);
}

TEST(ServerProcess, AServerDeafToSigtermIsKilledAfterTheGrace) {
    // An ignored signal stays ignored across exec, so the sleep itself is deaf to SIGTERM.
    ServerProcess server =
        Shell("trap '' TERM; echo 'hexfall server: listening on port 9'; exec sleep 30");
    // The script prints its line after setting the trap, so a port in hand means SIGTERM is
    // already ignored; stopping sooner could end the shell with 143 instead of 137.
    EXPECT_EQ(server.WaitForPort(5s), 9);
    const auto start = Clock::now();
    EXPECT_EQ(server.Stop(200ms), 128 + SIGKILL);
    EXPECT_LT(Clock::now() - start, 5s);
    EXPECT_TRUE(Ended(server.Pid()));
}

TEST(ServerProcess, AGameThatDiesTakesItsServerWithIt) {
    // A stand-in game starts a server and dies without stopping it (as a crash would).
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        close(report[0]);
        // Never deleted, and `_exit` runs no destructors or exit handlers, so the game does
        // nothing itself to stop the server.
        auto* server = new ServerProcess(
            "/bin/sh", {"-c", "echo 'hexfall server: listening on port 5'; exec sleep 30"}, {});
        server->WaitForPort(5s);
        const pid_t pid = server->Pid();
        (void)!write(report[1], &pid, sizeof pid);
        _exit(0);
    }
    // An open write end here would keep the read below from seeing end of file if the game died
    // without writing.
    close(report[1]);
    pid_t server = -1;
    ASSERT_EQ(read(report[0], &server, sizeof server), static_cast<ssize_t>(sizeof server));
    close(report[0]);
    waitpid(game, nullptr, 0);
    bool ended = false;
    // The server is the game's child, not this test's, so waitpid cannot report it; /proc is
    // polled for about 5 s instead.
    for (int i = 0; i < 500 && !ended; ++i) {
        ended = Ended(server);
        if (!ended)
            std::this_thread::sleep_for(10ms);
    }
    if (!ended)
        kill(server, SIGKILL);
    EXPECT_TRUE(ended);
}

}  // namespace
}  // namespace hexfall
