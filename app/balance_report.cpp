/*
 * Turns finished bots-only matches into CSV rows and a win-rate text. The caller adds each match
 * to a WinTally and passes the tally to WinRateSummary, which asks Wilson95 for the interval
 * around each rate. The tally's arrays are indexed by the numeric value of the difficulty, so its
 * enumerators must stay within 0 to 2.
 */
#include "app/balance_report.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

namespace hexfall {
namespace {

using vinto::game::Level::BotDifficult;

constexpr std::array<BotDifficult, 3> kDifficulties{BotDifficult::Easy, BotDifficult::Normal,
                                                    BotDifficult::Hard};

}  // namespace

Interval Wilson95(int wins, int attempts) {
    if (attempts <= 0)
        return {0.0, 1.0};
    constexpr double z = 1.959963984540054;
    const double n = attempts;
    const double p = wins / n;
    const double denominator = 1.0 + z * z / n;
    // With 0 wins of 10, centre and half both come to 0.139, which gives the interval [0, 0.278].
    const double centre = (p + z * z / (2.0 * n)) / denominator;
    const double half = z * std::sqrt(p * (1.0 - p) / n + z * z / (4.0 * n * n)) / denominator;
    // Rounding can carry a bound slightly past 0 or 1, hence the clamping.
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

void WriteReportHeader(std::ostream& out) {
    out << "match,seed,place,difficulty,time,floor\n";
}

void WriteReportRows(std::ostream& out, int number, std::uint64_t seed,
                     const BotsOnlyMatch& match) {
    for (const BotsOnlyMatch::Out& place : match.places) {
        char time[32];
        std::snprintf(time, sizeof time, "%.3f", place.time);
        out << number << ',' << seed << ',' << place.place << ','
            << DifficultyName(place.difficulty) << ',' << time << ',' << place.floor << '\n';
    }
}

void WinTally::Add(const BotsOnlyMatch& match) {
    if (match.places.empty())
        return;
    std::array<bool, 3> present{};
    for (const BotsOnlyMatch::Out& place : match.places)
        present[static_cast<std::size_t>(place.difficulty)] = true;
    for (std::size_t i = 0; i < present.size(); ++i)
        attempts[i] += present[i] ? 1 : 0;
    // The last entry of places counts as the winner, so the order of places matters here.
    ++wins[static_cast<std::size_t>(match.places.back().difficulty)];
}

std::string WinRateSummary(const WinTally& tally) {
    std::string text = "Win rate by difficulty (95 % Wilson interval):\n";
    for (BotDifficult difficulty : kDifficulties) {
        const auto i = static_cast<std::size_t>(difficulty);
        const Interval interval = Wilson95(tally.wins[i], tally.attempts[i]);
        // Without attempts the rate prints as 0.0 % beside an interval of 0.0 % to 100.0 %.
        const double rate =
            tally.attempts[i] > 0 ? static_cast<double>(tally.wins[i]) / tally.attempts[i] : 0.0;
        char line[128];
        std::snprintf(line, sizeof line, "  %-6s  %d of %d  %5.1f %%  [%.1f %%, %.1f %%]\n",
                      DifficultyName(difficulty), tally.wins[i], tally.attempts[i], 100.0 * rate,
                      100.0 * interval.low, 100.0 * interval.high);
        text += line;
    }
    return text;
}

}  // namespace hexfall
