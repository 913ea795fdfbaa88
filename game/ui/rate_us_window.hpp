#pragma once

#include <array>
#include <functional>

#include "core/ui/windows/base_window.hpp"
#include "engine/core/event.hpp"

namespace engine::ui {
class Toggle;
}

namespace vinto::game::Ui {

/// The rate-us prompt of the after-match chain. Touching star k ("Star1" ... "Star5", toggles)
/// lights stars 1 to k and makes k the rating; the first choice brings up the animated
/// "RateUsButtonContainerAnimation" beside the send button. "RateUsButton" sends the rating
/// ("Warning" shows instead while no star is chosen): a rating ends the prompt for good, five
/// stars also open the store page behind an immediate reload. "CustomCloseButton" refuses, and
/// the prompt waits for the next win to ask again. Each answer is reported to analytics with
/// "first_open" or "reopening" and leads on to the next match.
class RateUsWindow : public core::UI::Windows::BaseWindow {
  public:
    static constexpr int STARS_COUNT = 5;

    static engine::TemplatePtr GetTemplate(engine::Engine& engine);

    void Init() override;
    /// The chosen rating, 0 until a star is touched.
    [[nodiscard]] int CurrentRating() const { return _currentRating; }

  private:
    /// Lights stars 1 to `index` without re-entering itself, and makes `index` the rating.
    void UpdateStars(int index);
    void OnRateUsButtonClick();
    void OnCloseButtonClick();
    [[nodiscard]] engine::ui::Toggle* Star(int k) const;

    int _currentRating = 0;
    /// The star handlers in star order; each ignores the toggle's value.
    std::array<std::function<void(bool)>, STARS_COUNT> Listeners;
    std::array<engine::SubscriptionId, STARS_COUNT> _starSubscriptions{};
};

}  // namespace vinto::game::Ui
