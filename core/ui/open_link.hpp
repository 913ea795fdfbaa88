#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace vinto::core::UI {

/// Hands `address` to the system (engine::OpenUrl). When that fails, the person is told in the
/// game, not only in the log: a warning window names what could not be opened, and `shown`
/// (the address itself unless given, a folder's path for a folder) so it can be opened by
/// hand. Returns whether the address was handed over.
bool OpenLinkOrTell(engine::Engine& engine, const std::string& address,
                    const std::string& shown = "");

}  // namespace vinto::core::UI
