#pragma once

#include "core/ui/windows/base_window.hpp"

namespace vinto::game::Ui {

/// The countdown at the start of a match.
class StartWindow : public core::UI::Windows::BaseWindow {
  public:
    static engine::TemplatePtr GetTemplate(engine::Engine& engine);

    bool GetNeedUpdateShield() override { return false; }
};

}  // namespace vinto::game::Ui
