#pragma once

#include <cstdint>

#include "engine/core/event.hpp"

namespace vinto::core::Data::Dynamic::User {

/// Login statistics of the current run. Held in memory only (never stored), so every run starts
/// them at zero. Times are whole epoch seconds.
class UserStatisticData {
  public:
    /// Raised after every write of `LastLoginTime` and every real change of the counters.
    engine::Event<> DataChangedEvent;

    [[nodiscard]] std::uint32_t RegistrationTime() const { return _registrationTime; }
    [[nodiscard]] std::uint32_t LastLoginTime() const { return _lastLoginTime; }
    /// Stores the time (and takes it as the registration time while that is 0); always raises
    /// DataChangedEvent, even when nothing changed.
    void SetLastLoginTime(std::uint32_t value);

    [[nodiscard]] int GamesStarted() const { return _gamesStarted; }
    void SetGamesStarted(int value);
    [[nodiscard]] int GamesFinished() const { return _gamesFinished; }
    void SetGamesFinished(int value);

  private:
    std::uint32_t _registrationTime = 0;
    std::uint32_t _lastLoginTime = 0;
    int _gamesStarted = 0;
    int _gamesFinished = 0;
};

}  // namespace vinto::core::Data::Dynamic::User
