#include "engine/core/prefs_store.hpp"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/log_capture.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {
namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PrefsStore, ValuesSurviveARestart) {
    TempDir dir;
    const auto file = dir.Path() / "nested" / "prefs.json";
    {
        engine::PrefsStore store(file);
        EXPECT_FALSE(store.HasKey("god"));
        store.SetString("god", R"({"_name":"Ann"})");
        store.SetInt("SM_SoundMute", 1);
        store.SetFloat("SM_MusicVolume", 0.25f);
        EXPECT_TRUE(store.Flush());
    }
    engine::PrefsStore again(file);
    EXPECT_EQ(again.GetString("god"), R"({"_name":"Ann"})");
    EXPECT_EQ(again.GetInt("SM_SoundMute"), 1);
    EXPECT_EQ(again.GetFloat("SM_MusicVolume"), 0.25f);
    EXPECT_EQ(again.GetInt("missing", 7), 7);
    again.DeleteAll();
    again.Flush();
    EXPECT_FALSE(engine::PrefsStore(file).HasKey("god"));
}

TEST(PrefsStore, FlushWritesOnlyWhenSomethingChanged) {
    TempDir dir;
    engine::PrefsStore store(dir.Path() / "prefs.json");
    store.SetString("a", "1");
    store.Flush();
    store.SetString("a", "1");  // same value: nothing to write
    store.Flush();
    EXPECT_EQ(store.FlushCount(), 1u);
}

TEST(PrefsStore, AnUnreadableFileFallsBackToThePreviousCopyAndIsKeptAside) {
    TempDir dir;
    const auto file = dir.Path() / "prefs.json";
    {
        engine::PrefsStore store(file);
        store.SetString("god", "first");
        store.Flush();
        store.SetString("god", "second");
        store.Flush();  // "first" is now the previous copy
    }
    const std::string good = ReadAll(file);
    std::ofstream(file, std::ios::trunc) << good.substr(0, good.size() / 2);  // torn by hand
    LogCapture logs;
    engine::PrefsStore recovered(file);
    EXPECT_EQ(recovered.GetString("god"), "first");
    EXPECT_TRUE(logs.Contains("previous good copy"));
    int asides = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        asides += entry.path().filename().string().find("unreadable") != std::string::npos;
    EXPECT_EQ(asides, 1);

    std::filesystem::remove(file.string() + ".prev");
    std::ofstream(file, std::ios::trunc) << "{not json";
    engine::PrefsStore empty(file);
    EXPECT_FALSE(empty.HasKey("god"));
    EXPECT_TRUE(logs.Contains("no readable previous copy"));
}

// A writer killed at random moments must leave a complete file each time: the old one or the
// new one, never a torn one.
TEST(PrefsStore, AWriterKilledPartWayNeverLeavesATornFile) {
    TempDir dir;
    const auto file = dir.Path() / "prefs.json";
    const std::string big(200'000, 'x');
    for (int round = 0; round < 12; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            engine::PrefsStore store(file);
            for (int generation = 0;; ++generation) {
                for (int k = 0; k < 4; ++k)
                    store.SetString("key" + std::to_string(k), std::to_string(generation) + big);
                store.Flush();
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(15 + 7 * round));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        LogCapture quiet;
        engine::PrefsStore store(file);
        if (!std::filesystem::exists(file))
            continue;  // killed before the first flush
        EXPECT_EQ(quiet.Count(engine::LogLevel::Error), 0) << "round " << round;
        ASSERT_EQ(store.Values().size(), 4u) << "round " << round;
        const std::string generation =
            store.GetString("key0").substr(0, store.GetString("key0").size() - big.size());
        for (int k = 1; k < 4; ++k)
            EXPECT_EQ(store.GetString("key" + std::to_string(k)), generation + big)
                << "round " << round;
    }
}

TEST(PrefsStore, AFailedFlushSaysWhyAndKeepsTheValuesForTheNextTry) {
    TempDir dir;
    const auto blocker = dir.Path() / "data";
    std::ofstream(blocker) << "a file where the data directory should be";
    engine::PrefsStore store(blocker / "prefs.json");
    store.SetString("god", "kept");
    LogCapture logs;
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(store.FlushError(), "Not a directory");
    EXPECT_TRUE(store.IsDirty());

    std::filesystem::remove(blocker);
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.FlushError(), "");
    EXPECT_EQ(engine::PrefsStore(blocker / "prefs.json").GetString("god"), "kept");
}

}  // namespace
}  // namespace hexfall::test
