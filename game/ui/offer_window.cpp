#include "game/ui/offer_window.hpp"

namespace vinto::game::Ui {

engine::TemplatePtr OfferWindow::GetTemplate(engine::Engine& engine) {
    return LoadTemplate(engine, "Prefabs/Windows/OfferWindow");
}

}  // namespace vinto::game::Ui
