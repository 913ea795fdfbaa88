#include "game/ui/start_window.hpp"

#include <algorithm>

#include "engine/core/time.hpp"
#include "game/ui/text_sequence.hpp"

namespace vinto::game::Ui {

engine::TemplatePtr StartWindow::GetTemplate(engine::Engine& engine) {
    return LoadTemplate(engine, "Prefabs/Windows/StartWindow");
}

void StartWindow::Init() {
    _openedAt = GetTime().time;
    // A delayed call dies with its component, so a window that is gone by then closes nothing.
    Invoke(&StartWindow::Close, CLOSE_DELAY);
}

void StartWindow::SkipAhead(double seconds) {
    if (seconds <= 0.0 || !IsInvoking(&StartWindow::Close))
        return;
    for (TextSequence* sequence : GetGameObject().GetComponentsInChildren<TextSequence>())
        sequence->SkipAhead(seconds);
    CancelInvoke(&StartWindow::Close);
    const double shown = GetTime().time - _openedAt + seconds;
    Invoke(&StartWindow::Close, std::max(0.0, CLOSE_DELAY - shown));
    _openedAt -= seconds;
}

void StartWindow::Destroy() {
    CancelInvoke(&StartWindow::Close);
}

}  // namespace vinto::game::Ui
