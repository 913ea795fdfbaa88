/*
 * Loads the waiting window from its prefab; its other behaviour comes from BaseWindow.
 */
#include "game/ui/waiting_players_window.hpp"

namespace vinto::game::Ui {

engine::TemplatePtr WaitingPlayersWindow::GetTemplate(engine::Engine& engine) {
    return LoadTemplate(engine, "Prefabs/Windows/WaitingPlayersWindow");
}

}  // namespace vinto::game::Ui
