#pragma once

#include "core/ui/windows/base_window.hpp"

namespace vinto::game::Ui {

/// The one-time offer of the after-match chain.
class OfferWindow : public core::UI::Windows::BaseWindow {
  public:
    static engine::TemplatePtr GetTemplate(engine::Engine& engine);

    bool GetNeedUpdateShield() override { return false; }
};

}  // namespace vinto::game::Ui
