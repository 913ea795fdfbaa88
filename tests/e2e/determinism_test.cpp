// A headless run is a function of its command line and its data directory alone. The gates of
// the after-match chain compare whole seconds (the interstitial's start delay and interval, the
// time since registration), so a clock that began at the boot's wall time let the fraction of a
// second a run started at decide whether an ad came, which decided how long the next match ran
// on and everything after it.
#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/hexfall_process.hpp"
#include "tests/support/sanitized.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {
namespace {

std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int CountMatchLines(const std::string& out) {
    int count = 0;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        count += line.rfind("Match ", 0) == 0;
    return count;
}

/// Threads that keep the processor busy until the object goes, so the runs compete for it.
class BusyMachine {
  public:
    explicit BusyMachine(int threads) {
        for (int i = 0; i < threads; ++i)
            _threads.emplace_back([this] {
                while (!_stop.load(std::memory_order_relaxed)) {
                }
            });
    }
    ~BusyMachine() {
        _stop = true;
        for (std::thread& thread : _threads)
            thread.join();
    }
    BusyMachine(const BusyMachine&) = delete;
    BusyMachine& operator=(const BusyMachine&) = delete;

  private:
    std::atomic<bool> _stop = false;
    std::vector<std::thread> _threads;
};

struct StartedRun {
    TempDir data;
    std::unique_ptr<HexfallProcess> process;
    ProcessResult result;
};

TEST(DeterminismTest, OneAutoplayRunGivesOneOutcomeWheneverItStartsAndHoweverBusyTheMachine) {
    // Thirty matches pass every ad and rate-us gate many times. The starts are spread evenly
    // over one second, closer together than any stretch of start fractions that used to share an
    // outcome, and the runs compete for the processor with each other and with a spinning thread
    // (on two cores, seven threads). The sanitized pass looks for memory faults, not for the
    // gates' timing, which only the full thirty matches reach: two short runs do for it.
    constexpr int kRuns = kSanitized ? 2 : 6;
    constexpr int kMatches = kSanitized ? 3 : 30;
    const std::string matches = std::to_string(kMatches);
    std::vector<StartedRun> runs(kRuns);
    {
        const BusyMachine busy(1);
        for (StartedRun& run : runs) {
            run.process = std::make_unique<HexfallProcess>(
                std::vector<std::string>{"--headless", "--autoplay", "--matches", matches, "--seed",
                                         "1", "--data-dir", run.data.Path().string()});
            std::this_thread::sleep_for(std::chrono::milliseconds(1000 / kRuns));
        }
        for (StartedRun& run : runs)
            run.result = run.process->Wait();
    }
    const StartedRun& first = runs.front();
    ASSERT_EQ(first.result.exitCode, 0) << first.result.err;
    ASSERT_EQ(CountMatchLines(first.result.out), kMatches) << first.result.out;
    for (std::size_t i = 1; i < runs.size(); ++i) {
        const StartedRun& run = runs[i];
        ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
        EXPECT_EQ(run.result.out, first.result.out) << "run " << i << " printed other matches";
        // The record and the analytics events, with their times, are the same too.
        for (const char* file : {"prefs.json", "analytics.jsonl"})
            EXPECT_EQ(FileText(run.data.Path() / file), FileText(first.data.Path() / file))
                << "run " << i << ": " << file;
    }
}

}  // namespace
}  // namespace hexfall::test
