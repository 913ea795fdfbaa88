#pragma once

#include "core/ui/windows/base_window.hpp"

namespace vinto::game::Ui {

/// The waiting screen of a rewarded video that is not ready yet. Its "CancelButton" and
/// "CustomCloseButton" (and the standard "CloseButton") close it, which cancels the request
/// that opened it; the rewarded-video manager closes it itself when the video is ready.
class RewardedWindow : public core::UI::Windows::BaseWindow {
  public:
    static engine::TemplatePtr GetTemplate(engine::Engine& engine);

    void Init() override;

  private:
    void OnCancelButtonClick();
    void OnCloseButtonClick();
};

}  // namespace vinto::game::Ui
