/*
 * Binds the tutorial window to its prefab and leaves the rest to BaseWindow.
 */
#include "game/ui/tutorial_window.hpp"

namespace vinto::game::Ui {

engine::TemplatePtr TutorialWindow::GetTemplate(engine::Engine& engine) {
    return LoadTemplate(engine, "Prefabs/Windows/TutorialWindow");
}

}  // namespace vinto::game::Ui
