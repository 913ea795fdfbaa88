#pragma once

#include "core/ui/windows/base_window.hpp"

namespace vinto::game::Ui {

/// The countdown at the start of a match. It closes itself 4 s of game time after it was
/// created (half a second into the match, which starts 3.5 s after it opens); the countdown
/// itself is the template's (a TextSequence).
class StartWindow : public core::UI::Windows::BaseWindow {
  public:
    static constexpr double CLOSE_DELAY = 4.0;

    static engine::TemplatePtr GetTemplate(engine::Engine& engine);

    bool GetNeedUpdateShield() override { return false; }
    void Init() override;
    /// Drops a pending self-close, so a window closed early cannot close its successor.
    void Destroy() override;
    /// Runs the countdown and the self-close on by `seconds`: a countdown that opens late
    /// against the clock of the match (one told over the network) still ends as play begins.
    void SkipAhead(double seconds);

  private:
    double _openedAt = 0.0;  // game time
};

}  // namespace vinto::game::Ui
