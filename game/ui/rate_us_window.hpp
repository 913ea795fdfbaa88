#pragma once

#include "core/ui/windows/base_window.hpp"

namespace vinto::game::Ui {

/// The rate-us prompt of the after-match chain: a star button "Star1" ... "Star5" rates the
/// game at once, "CustomCloseButton" refuses. A rating ends the prompt for good, five stars
/// also open the store page; a refusal waits for the next win to ask again. Either way the
/// window leads on to the next match.
class RateUsWindow : public core::UI::Windows::BaseWindow {
  public:
    static constexpr int STARS_COUNT = 5;

    static engine::TemplatePtr GetTemplate(engine::Engine& engine);

    void Init() override;

  private:
    void OnStarClicked(int rating);
    void OnCloseButtonClick();
};

}  // namespace vinto::game::Ui
