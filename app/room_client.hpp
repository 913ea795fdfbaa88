#pragma once

namespace hexfall {

struct Options;

/// `hexfall --join HOST[:PORT]`: plays in a room on a server. With --headless --autoplay it
/// plays --matches matches and prints each one's elimination lines as the server decided them;
/// a refusal or a server that goes away is said on stderr and ends the run with 1, the
/// record saved.
int RunJoin(const Options& options);

}  // namespace hexfall
