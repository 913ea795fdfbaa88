#pragma once

#include <cstdint>
#include <functional>

namespace hexfall {

/// Runs `frame` every `frameSeconds` of wall-clock time until it returns false, giving the time
/// between frames to `wait` (which may take at most the milliseconds it is handed: the network
/// is serviced there). A run that falls far behind drops frames rather than racing to catch up.
void RunOnWallClock(double frameSeconds, const std::function<bool()>& frame,
                    const std::function<void(std::uint32_t)>& wait);

}  // namespace hexfall
