#pragma once

#include "core/ui/windows/base_window.hpp"

namespace vinto::game::Ui {

/// The rate-us prompt of the after-match chain.
class RateUsWindow : public core::UI::Windows::BaseWindow {
  public:
    static engine::TemplatePtr GetTemplate(engine::Engine& engine);

    bool GetNeedUpdateShield() override { return false; }
};

}  // namespace vinto::game::Ui
