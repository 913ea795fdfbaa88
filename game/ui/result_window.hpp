#pragma once

#include "core/ui/windows/base_window.hpp"

namespace vinto::game::Ui {

/// The screen at the end of a match: the win banner or the place, the rating list, the extra reward
/// and the way on.
class ResultWindow : public core::UI::Windows::BaseWindow {
  public:
    static engine::TemplatePtr GetTemplate(engine::Engine& engine);

    bool GetNeedUpdateShield() override { return false; }
};

}  // namespace vinto::game::Ui
