#include "game/ui/friends_room.hpp"

#include "core/managers/game_manager.hpp"
#include "core/ui/ui_manager.hpp"
#include "core/ui/ui_texts.hpp"
#include "game/ui/friends_window.hpp"
#include "game/ui/main_menu_window.hpp"
#include "game/ui/waiting_players_window.hpp"

namespace vinto::game::Ui {

void FriendsRoom::End(const std::string& message) {
    _endedMessage = message;
    OnEnded.Invoke(message);
}

void FriendsRoom::EndFrame() {
    auto* registry = core::Managers::GameManager::instance();
    auto* windows = registry && registry->HasManager<core::UI::UiManager>()
                        ? registry->GetManager<core::UI::UiManager>()
                        : nullptr;
    if (!windows)
        return;
    if (Waiting() && windows->HasWindow<MainMenuWindow>()) {
        // The menu's Play would start a match of one's own: while the room waits for its match,
        // the waiting window stands in for the menu (and whatever was opened above it).
        windows->CloseWindow<FriendsWindow>();
        windows->CloseWindow<MainMenuWindow>();
        windows->OpenWindow<WaitingPlayersWindow>(-1);
    }
    if (_endedMessage.empty())
        return;
    if (!windows->HasWindow<MainMenuWindow>()) {
        // In a match the match's scene goes first and brings the menu back; a room that was
        // still waiting goes back to the menu at once.
        if (!windows->HasWindow<WaitingPlayersWindow>())
            return;
        windows->CloseWindow<WaitingPlayersWindow>();
        windows->OpenWindow<MainMenuWindow>(0);
    }
    windows->OpenWarningWindow(_endedMessage);
    _endedMessage.clear();
}

std::string JoinAddresses(const FriendsRoom::HostedRoom& room) {
    std::string list;
    for (const std::string& address : room.addresses)
        list += (list.empty() ? "" : ", ") + address + ":" + std::to_string(room.port);
    return list;
}

std::string JoinAddressesText(const FriendsRoom::HostedRoom& room, const std::string& key) {
    const std::string port = std::to_string(room.port);
    if (room.addresses.empty())
        return core::UI::Tr("Friends.NoAddress", {{"port", port}});
    return core::UI::Tr(key, {{"addresses", JoinAddresses(room)}, {"port", port}});
}

}  // namespace vinto::game::Ui
