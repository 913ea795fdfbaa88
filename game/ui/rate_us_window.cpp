#include "game/ui/rate_us_window.hpp"

namespace vinto::game::Ui {

engine::TemplatePtr RateUsWindow::GetTemplate(engine::Engine& engine) {
    return LoadTemplate(engine, "Prefabs/Windows/RateUsWindow");
}

}  // namespace vinto::game::Ui
