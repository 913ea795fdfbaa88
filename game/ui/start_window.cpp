#include "game/ui/start_window.hpp"

namespace vinto::game::Ui {

engine::TemplatePtr StartWindow::GetTemplate(engine::Engine& engine) {
    return LoadTemplate(engine, "Prefabs/Windows/StartWindow");
}

}  // namespace vinto::game::Ui
