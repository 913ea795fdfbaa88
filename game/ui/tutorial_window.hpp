#pragma once

#include "core/ui/windows/base_window.hpp"

namespace vinto::game::Ui {

/// The controls hint shown over the first match's fly-in.
class TutorialWindow : public core::UI::Windows::BaseWindow {
  public:
    static engine::TemplatePtr GetTemplate(engine::Engine& engine);

    bool GetNeedUpdateShield() override { return false; }
};

}  // namespace vinto::game::Ui
