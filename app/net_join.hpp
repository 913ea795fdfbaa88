#pragma once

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

}  // namespace hexfall
