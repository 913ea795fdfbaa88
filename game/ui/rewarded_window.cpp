/*
 * Wires the waiting window's two custom buttons to Close(), so cancelling and closing take the
 * same way out; a button the template lacks is skipped, and the window still opens without it.
 */
#include "game/ui/rewarded_window.hpp"

#include "engine/ui/button.hpp"

namespace vinto::game::Ui {

engine::TemplatePtr RewardedWindow::GetTemplate(engine::Engine& engine) {
    return LoadTemplate(engine, "Prefabs/Windows/RewardedWindow");
}

void RewardedWindow::Init() {
    // Without the click sound of the standard close button.
    if (auto* cancel = FindElement<engine::ui::Button>("CancelButton"))
        cancel->onClick.Subscribe([this] { OnCancelButtonClick(); });
    if (auto* close = FindElement<engine::ui::Button>("CustomCloseButton"))
        close->onClick.Subscribe([this] { OnCloseButtonClick(); });
}

void RewardedWindow::OnCancelButtonClick() {
    Close();
}

void RewardedWindow::OnCloseButtonClick() {
    Close();
}

}  // namespace vinto::game::Ui
