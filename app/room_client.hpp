#pragma once

#include "game/net/room_recording.hpp"

namespace hexfall {

struct Options;

/// `hexfall --join HOST[:PORT]`: plays in a room on a server. With --headless --autoplay it
/// plays --matches matches and prints each one's elimination lines as the server decided them;
/// a refusal or a server that goes away is said on stderr and ends the run with 1, the
/// record saved.
int RunJoin(const Options& options);

/// `hexfall --replay FILE` of a room's recording (replays/last-room.hxrm in the data
/// directory, kept by every --join): the matches played back through the same client, so
/// that they print the same places; the record is not touched.
int RunRoomReplay(const Options& options, vinto::game::net::RoomRecording recording);

}  // namespace hexfall
