/*
 * Tries the system first and falls back to a warning window from the registry's UiManager.
 */
#include "core/ui/open_link.hpp"

#include "core/managers/game_manager.hpp"
#include "core/ui/ui_manager.hpp"
#include "core/ui/ui_texts.hpp"
#include "engine/core/open_url.hpp"

namespace vinto::core::UI {

bool OpenLinkOrTell(engine::Engine& engine, const std::string& address, const std::string& shown) {
    if (engine::OpenUrl(engine, address))
        return true;
    // Where no registry or no UiManager exists yet, no window opens and the returned false has to
    // be enough.
    auto* registry = Managers::GameManager::instance();
    if (registry && registry->HasManager<UiManager>())
        registry->GetManager<UiManager>()->OpenWarningWindow(
            Tr("Link.NotOpened", {{"address", shown.empty() ? address : shown}}));
    return false;
}

}  // namespace vinto::core::UI
