#pragma once

#include "core/ui/windows/base_window.hpp"

namespace vinto::game::Ui {

/// The screen between matches: the nickname, continue, the shop and settings entries and the
/// booster offers.
class MainMenuWindow : public core::UI::Windows::BaseWindow {
  public:
    static engine::TemplatePtr GetTemplate(engine::Engine& engine);

    bool GetNeedUpdateShield() override { return false; }
};

}  // namespace vinto::game::Ui
