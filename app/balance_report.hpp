#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "app/bots_only.hpp"

namespace hexfall {

/// A 95 % confidence interval for a proportion.
struct Interval {
    double low = 0.0;
    double high = 0.0;
};

/// The Wilson score interval for `wins` out of `attempts` at 95 %: unlike the normal
/// approximation it stays inside [0, 1] and is sensible for rates near 0 or 1. No attempts
/// give [0, 1].
Interval Wilson95(int wins, int attempts);

/// The CSV's first line: "match,seed,place,difficulty,time,floor".
void WriteReportHeader(std::ostream& out);
/// One row per elimination of `match`, in the order they fell; `number` counts from 1.
void WriteReportRows(std::ostream& out, int number, std::uint64_t seed, const BotsOnlyMatch& match);

/// Wins and matches by difficulty (Easy, Normal, Hard). A difficulty is counted as an attempt
/// once per match it takes part in, so each rate is the chance that a match's winner has it.
struct WinTally {
    std::array<int, 3> wins{};
    std::array<int, 3> attempts{};
    void Add(const BotsOnlyMatch& match);
};

/// "Win rate by difficulty (95 % Wilson interval):" and one line per difficulty.
std::string WinRateSummary(const WinTally& tally);

}  // namespace hexfall
