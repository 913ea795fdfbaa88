#include "game/ui/main_menu_window.hpp"

namespace vinto::game::Ui {

engine::TemplatePtr MainMenuWindow::GetTemplate(engine::Engine& engine) {
    return LoadTemplate(engine, "Prefabs/Windows/MainMenuWindow");
}

}  // namespace vinto::game::Ui
