#pragma once

#include <string>

#include "game/net/client_session.hpp"
#include "game/net/join_target.hpp"

namespace engine {
class Engine;
}

namespace hexfall {

/// Joins the room at `target` from a booted game: a session that lives beside the registry
/// through every reload of the match scene, introducing this machine with the player's own
/// nickname and skin. Its OnEnded says when and why it is over.
vinto::game::net::ClientSession& JoinRoom(engine::Engine& engine,
                                          const vinto::game::net::JoinTarget& target);

/// How the room's match is shown here.
struct RoomViewSettings {
    /// A bot drives the own car (--autoplay) instead of the person's controls.
    bool autoplay = false;
    /// One JSON line per frame of what is shown (--net-trace); empty writes none.
    std::string traceFile;
};
vinto::game::net::ClientSession& JoinRoom(engine::Engine& engine,
                                          const vinto::game::net::JoinTarget& target,
                                          const RoomViewSettings& view);
/// A session that only watches, for a recording to be played into (ClientSession::Play).
vinto::game::net::ClientSession& WatchRoom(engine::Engine& engine);

}  // namespace hexfall
