#include "game/ui/start_window.hpp"

namespace vinto::game::Ui {

engine::TemplatePtr StartWindow::GetTemplate(engine::Engine& engine) {
    return LoadTemplate(engine, "Prefabs/Windows/StartWindow");
}

void StartWindow::Init() {
    // A delayed call dies with its component, so a window that is gone by then closes nothing.
    Invoke(&StartWindow::Close, CLOSE_DELAY);
}

void StartWindow::Destroy() {
    CancelInvoke(&StartWindow::Close);
}

}  // namespace vinto::game::Ui
