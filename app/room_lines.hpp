#pragma once

#include <string>

#include "game/net/messages.hpp"

namespace hexfall {

/// "Person", "Easy", "Normal" or "Hard": who drove a seat of a room's match.
const char* PilotName(vinto::game::net::Pilot pilot);

/// A room's match as every printout of it begins: "Match 2: level 4, 21 seats, 3 people".
std::string RoomMatchLine(const vinto::game::net::MatchBegin& begin);

/// One place of a room's match in the elimination-line format, from what travels on the wire
/// only, so that the server and every client print it alike.
std::string RoomPlaceLine(const vinto::game::net::MatchBegin& begin,
                          const vinto::game::net::PlaceGiven& place);

}  // namespace hexfall
