/*
 * Runs a frame callback at a steady rate, keeping a deadline per frame and handing the time left
 * to the caller's wait.
 */
#include "app/wall_clock_loop.hpp"

#include <algorithm>
#include <chrono>

namespace hexfall {

void RunOnWallClock(double frameSeconds, const std::function<bool()>& frame,
                    const std::function<void(std::uint32_t)>& wait) {
    using Clock = std::chrono::steady_clock;
    const auto step =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frameSeconds));
    auto next = Clock::now();
    while (frame()) {
        next += step;
        // Up to 250 ms late, frames run without waiting until level again.
        if (Clock::now() - next > std::chrono::milliseconds(250))
            next = Clock::now();
        for (auto now = Clock::now(); now < next; now = Clock::now()) {
            // Rounds down: with 0.7 ms left, wait gets 0 and the loop spins.
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count();
            wait(static_cast<std::uint32_t>(std::max<long long>(0, left)));
        }
    }
}

}  // namespace hexfall
