#include "game/ui/result_window.hpp"

namespace vinto::game::Ui {

engine::TemplatePtr ResultWindow::GetTemplate(engine::Engine& engine) {
    return LoadTemplate(engine, "Prefabs/Windows/ResultWindow");
}

}  // namespace vinto::game::Ui
