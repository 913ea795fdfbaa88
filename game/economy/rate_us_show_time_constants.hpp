#pragma once

namespace vinto::game::Data {

/// Special values of the player's rate-us time; any value >= 0 is the epoch second from which
/// the rate-us window may be shown.
struct RateUsShowTimeConstants {
    /// Never show the rate-us window.
    static constexpr int DO_NOT_SHOW = -1;
    /// Reschedule at the next win to now + RateUsDelay.
    static constexpr int WAIT_FOR_WIN_AND_UPDATE_TIME = -2;
};

}  // namespace vinto::game::Data
