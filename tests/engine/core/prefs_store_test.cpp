/*
 * Exercises the saved key-value store against real files in a temporary directory that each test
 * makes for itself. Loading happens in the constructor, so a test usually writes through one
 * store, flushes, and then builds a second store on the same path to see what reached the disk.
 * Next to the main file the tests look for a ".prev" file with the version before the last write,
 * a ".tmp" file from an unfinished write, and files with "unreadable" in their name that were
 * moved aside. Two tests fork, because they exhaust or kill the process that uses the store.
 */
#include "engine/core/prefs_store.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/log_capture.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {
namespace {

// A file that cannot be opened gives an empty string here, not an error.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PrefsStore, ValuesSurviveARestart) {
    TempDir dir;
    // The "nested" directory does not exist yet, so the first Flush has to create it.
    const auto file = dir.Path() / "nested" / "prefs.json";
    {
        engine::PrefsStore store(file);
        EXPECT_FALSE(store.HasKey("god"));
        // The value is itself JSON, so its quotes must be escaped on the way to the file and
        // restored on the way back.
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
    // Clearing must reach the disk as well. The third store below reads only files, and it must
    // not bring "god" back from the copy that preceded this flush.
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
    // The counter counts real writes, not calls: two Flush calls with one change between them give
    // 1.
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
    // Half of the text ends inside the JSON object, so it cannot parse, while the ".prev" file
    // next to it stays whole.
    std::ofstream(file, std::ios::trunc) << good.substr(0, good.size() / 2);  // torn by hand
    // The capture has to exist before the store, since the messages are logged while the
    // constructor loads.
    LogCapture logs;
    engine::PrefsStore recovered(file);
    EXPECT_EQ(recovered.GetString("god"), "first");
    EXPECT_TRUE(logs.Contains("previous good copy"));
    int asides = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        asides += entry.path().filename().string().find("unreadable") != std::string::npos;
    EXPECT_EQ(asides, 1);

    // With the previous copy gone as well, the next broken file leaves nothing to fall back on,
    // and the store must start empty instead of throwing.
    std::filesystem::remove(file.string() + ".prev");
    std::ofstream(file, std::ios::trunc) << "{not json";
    engine::PrefsStore empty(file);
    EXPECT_FALSE(empty.HasKey("god"));
    EXPECT_TRUE(logs.Contains("no readable previous copy"));
}

std::vector<std::string> AsideFiles(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().find("unreadable") != std::string::npos)
            names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order, so sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

// A file that is there but cannot be read is not a broken one: the newer progress must not be
// moved aside for the older copy. (Root reads any file whatever its mode, so a directory in its
// place and a full descriptor table stand in for a permission error.)
TEST(PrefsStore, AFileThatCannotBeOpenedStopsTheLoadAndTouchesNothing) {
    TempDir dir;
    const auto file = dir.Path() / "prefs.json";
    {
        engine::PrefsStore store(file);
        store.SetString("god", "older");
        store.Flush();
        store.SetString("god", "newer");
        store.Flush();
    }
    const std::string previous = ReadAll(file.string() + ".prev");
    // The newer progress waits under another name while other kinds of entry take its place. It is
    // moved back below to prove that it is still what a later load returns.
    std::filesystem::rename(file, dir.Path() / "kept");
    // A directory, or a FIFO nobody writes to (which a plain read would wait on for ever).
    const auto makeDirectory = [&file] { std::filesystem::create_directory(file); };
    const auto makeFifo = [&file] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); };
    const std::pair<std::function<void()>, const char*> kinds[] = {
        {makeDirectory, "cannot read the progress file: it is a directory"},
        {makeFifo, "cannot read the progress file: not a regular file"},
    };
    for (const auto& [make, message] : kinds) {
        make();
        try {
            engine::PrefsStore store(file);
            ADD_FAILURE() << "loaded";
        } catch (const engine::PrefsReadError& e) {
            EXPECT_EQ(e.file, file.string());
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
        // Looks at the directory entry itself and opens nothing, so the check cannot block on the
        // FIFO.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(file))) << message;
        EXPECT_EQ(ReadAll(file.string() + ".prev"), previous);
        EXPECT_TRUE(AsideFiles(dir.Path()).empty());
        std::filesystem::remove(file);
    }

    std::filesystem::rename(dir.Path() / "kept", file);
    // The descriptor limit applies to the whole process, so it is lowered in a child and the
    // parent can go on opening files.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // No descriptor left for the store to open its file with.
        rlimit limit{};
        getrlimit(RLIMIT_NOFILE, &limit);
        int highest = 0;
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
            highest = std::max(highest, std::stoi(entry.path().filename().string()));
        // The limit is one more than the highest descriptor number allowed. If 7 is the highest in
        // use, the limit becomes 8 and only gaps below it remain, which the loop then fills until
        // open fails.
        limit.rlim_cur = static_cast<rlim_t>(highest) + 1;
        setrlimit(RLIMIT_NOFILE, &limit);
        while (::open("/dev/null", O_RDONLY) >= 0) {
        }
        try {
            engine::PrefsStore store(file);
        } catch (const engine::PrefsReadError& e) {
            // _exit ends the child at once, without running the test framework's remaining work a
            // second time. The exit code is the only result that the parent sees.
            _exit(std::string(e.what()).find("Too many open files") != std::string::npos ? 0 : 2);
        }
        _exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the store loaded, 2: another message";
    // Reads "newer" only if neither the blocked path nor the full descriptor table made a load
    // swap in the older copy.
    EXPECT_EQ(engine::PrefsStore(file).GetString("god"), "newer");
    EXPECT_TRUE(AsideFiles(dir.Path()).empty());

    // A file where a directory of the path should be: no progress can be there.
    EXPECT_TRUE(engine::PrefsStore(file / "prefs.json").Values().empty());
}

TEST(PrefsStore, FilesKeptAsideInOneSecondNeverOverwriteEachOther) {
    TempDir dir;
    const auto file = dir.Path() / "prefs.json";
    LogCapture logs;
    // The third text is valid JSON but holds a number where a string belongs, and it is set aside
    // like the two that do not parse.
    for (const char* text : {"{broken", "[also broken", "{\"god\": 5}"}) {
        std::ofstream(file, std::ios::trunc) << text;
        engine::PrefsStore store(file);
        EXPECT_TRUE(store.Values().empty());
    }
    engine::PrefsStore store(file);
    const auto first = store.KeepAside("god", "one");
    const auto second = store.KeepAside("god", "two");
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(ReadAll(*first), "one");
    EXPECT_EQ(ReadAll(*second), "two");

    std::vector<std::string> kept;
    // Leaves out the two KeepAside files, whose names carry the key, so only the files moved aside
    // by loading are compared.
    for (const auto& name : AsideFiles(dir.Path()))
        if (name.find(".god.") == std::string::npos)
            kept.push_back(ReadAll(dir.Path() / name));
    std::sort(kept.begin(), kept.end());
    // Sorted by content: '[' comes before '{', and a quote comes before 'b'.
    EXPECT_EQ(kept, (std::vector<std::string>{"[also broken", "{\"god\": 5}", "{broken"}));
}

TEST(PrefsStore, AnUnfinishedWriteIsRemovedAtTheNextStart) {
    TempDir dir;
    const auto file = dir.Path() / "prefs.json";
    {
        engine::PrefsStore store(file);
        store.SetString("god", "saved");
        store.Flush();
    }
    std::ofstream(file.string() + ".tmp") << "{\"god\": \"half";
    engine::PrefsStore store(file);
    EXPECT_EQ(store.GetString("god"), "saved");
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
}

TEST(PrefsStore, ItsFilesAndTheDirectoriesItCreatesAreThePlayersAlone) {
    TempDir dir;
    const auto file = dir.Path() / "made" / "data" / "prefs.json";
    engine::PrefsStore store(file);
    store.SetString("god", "x");
    ASSERT_TRUE(store.Flush());
    // The second flush is what produces the ".prev" file whose mode is checked below.
    store.SetString("god", "y");
    ASSERT_TRUE(store.Flush());
    const auto aside = store.KeepAside("god", "z");
    ASSERT_TRUE(aside);
    auto mode = [](const std::filesystem::path& path) {
        // Zeroed first, so a path that cannot be examined yields mode 0 and fails the comparison.
        struct stat info {};
        ::stat(path.c_str(), &info);
        return info.st_mode & 0777;
    };
    EXPECT_EQ(mode(dir.Path() / "made"), 0700u);
    EXPECT_EQ(mode(dir.Path() / "made" / "data"), 0700u);
    EXPECT_EQ(mode(file), 0600u);
    EXPECT_EQ(mode(file.string() + ".prev"), 0600u);
    EXPECT_EQ(mode(*aside), 0600u);
}

// A writer killed at random moments must leave a complete file each time: the old one or the
// new one, never a torn one.
TEST(PrefsStore, AWriterKilledPartWayNeverLeavesATornFile) {
    TempDir dir;
    const auto file = dir.Path() / "prefs.json";
    // Four values of this size make a file of about 800 KB, which gives the kill a fair chance of
    // landing inside a write.
    const std::string big(200'000, 'x');
    for (int round = 0; round < 12; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            engine::PrefsStore store(file);
            // The child never leaves this loop. It ends only by SIGKILL, so no destructor or final
            // flush can tidy up after it.
            for (int generation = 0;; ++generation) {
                for (int k = 0; k < 4; ++k)
                    store.SetString("key" + std::to_string(k), std::to_string(generation) + big);
                store.Flush();
            }
        }
        // The wait grows from 15 ms to 92 ms over the twelve rounds, so the kills fall at
        // different points of the write cycle.
        std::this_thread::sleep_for(std::chrono::milliseconds(15 + 7 * round));
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so that nothing writes while the parent loads.
        waitpid(child, &status, 0);

        LogCapture quiet;
        engine::PrefsStore store(file);
        if (!std::filesystem::exists(file))
            continue;  // killed before the first flush
        EXPECT_EQ(quiet.Count(engine::LogLevel::Error), 0) << "round " << round;
        ASSERT_EQ(store.Values().size(), 4u) << "round " << round;
        // Cutting off the 200,000 filler characters leaves the generation number. All four keys
        // must carry the same one, or the file mixes two flushes.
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
    // The store must stay dirty after the failure, because a clean one would skip the write on the
    // next Flush.
    EXPECT_TRUE(store.IsDirty());

    // With the blocking file gone, the same store can create the directory and write the value it
    // kept.
    std::filesystem::remove(blocker);
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.FlushError(), "");
    EXPECT_EQ(engine::PrefsStore(blocker / "prefs.json").GetString("god"), "kept");
}

}  // namespace
}  // namespace hexfall::test
