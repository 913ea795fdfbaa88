#pragma once

#include "core/ui/windows/base_window.hpp"

namespace vinto::game::Ui {

/// Shown while the other players join the match.
class WaitingPlayersWindow : public core::UI::Windows::BaseWindow {
  public:
    static engine::TemplatePtr GetTemplate(engine::Engine& engine);

    bool GetNeedUpdateShield() override { return false; }
};

}  // namespace vinto::game::Ui
