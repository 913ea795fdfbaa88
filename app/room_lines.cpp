/*
 * Builds the text lines for a room's match and its places from the network messages alone, leaving
 * the printing to the callers.
 */
#include "app/room_lines.hpp"

#include <algorithm>

#include "app/bots_only.hpp"

namespace hexfall {

namespace net = vinto::game::net;

const char* PilotName(net::Pilot pilot) {
    switch (pilot) {
        case net::Pilot::Person:
            return "Person";
        case net::Pilot::EasyBot:
            return "Easy";
        case net::Pilot::NormalBot:
            return "Normal";
        case net::Pilot::HardBot:
            return "Hard";
    }
    // Reached by a value outside the four enumerators, such as one cast from a number.
    return "?";
}

std::string RoomMatchLine(const net::MatchBegin& begin) {
    const auto people =
        std::count_if(begin.seats.begin(), begin.seats.end(),
                      [](const net::MatchSeat& seat) { return seat.pilot == net::Pilot::Person; });
    // The level is a zero-based index, so 3 prints as "level 4".
    return "Match " + std::to_string(begin.match) + ": level " + std::to_string(begin.level + 1) +
           ", " + std::to_string(begin.seats.size()) + " seats, " + std::to_string(people) +
           (people == 1 ? " person" : " people");
}

std::string RoomPlaceLine(const net::MatchBegin& begin, const net::PlaceGiven& place) {
    // A seat past the end of the match's list prints "?" as pilot and nickname.
    const net::MatchSeat* seat =
        place.seat < begin.seats.size() ? &begin.seats[place.seat] : nullptr;
    // Places count from 0 and times are milliseconds: place 0 at 12500 becomes 1 and 12.5.
    return EliminationLine(place.place + 1, seat ? PilotName(seat->pilot) : "?",
                           static_cast<double>(place.timeMs) / 1000.0,
                           seat ? seat->nickname : std::string("?"));
}

}  // namespace hexfall
