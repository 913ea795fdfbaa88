/*
 * Keeps in-memory login times and game counters, and raises one shared event when they are
 * written.
 */
#include "core/data/dynamic/user/user_statistic_data.hpp"

namespace vinto::core::Data::Dynamic::User {

void UserStatisticData::SetLastLoginTime(std::uint32_t value) {
    _lastLoginTime = value;
    // Zero means no registration time yet: logins at 100 and then 200 leave it at 100.
    if (_registrationTime == 0)
        _registrationTime = value;
    DataChangedEvent.Invoke();
}

void UserStatisticData::SetGamesStarted(int value) {
    if (_gamesStarted == value)
        return;
    _gamesStarted = value;
    DataChangedEvent.Invoke();
}

void UserStatisticData::SetGamesFinished(int value) {
    if (_gamesFinished == value)
        return;
    _gamesFinished = value;
    DataChangedEvent.Invoke();
}

}  // namespace vinto::core::Data::Dynamic::User
