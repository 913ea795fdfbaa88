#pragma once

#include <functional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/random.hpp"
#include "engine/core/ref.hpp"

namespace engine::ui {
class Button;
}
namespace vinto::game::Level {
class Character;
}

namespace vinto::game {

/// Plays the game by itself through the real match flow and windows: at every match the
/// player's character is driven by a bot controller put at its wheel instead of the player's
/// hands, and the
/// open window's way-on button is pressed once it has been the way on for `WayOnPause` real
/// seconds. On the way it runs a few errands a player would: the first main menu visits the shop
/// and the settings, and with `ShareGif` the first result window shares the match's GIF. Each
/// match's result is handed to `OnMatchLine` as one line; once `Matches` results have been seen
/// and the last result window has been left, the application is asked to quit. Put it on an
/// object that survives scene loads.
class AutoplayDriver : public engine::Component {
  public:
    /// Results after which the run ends; 0 or less plays on until something else stops it.
    int Matches = 1;
    /// Real seconds a way-on button waits before it is pressed.
    double WayOnPause = 0.8;
    /// Press "Share GIF" on the first result window (only a run with a window records one).
    bool ShareGif = false;
    /// Receives one line per match; prints to standard output when empty.
    std::function<void(const std::string&)> OnMatchLine;

    /// Results seen so far.
    [[nodiscard]] int Results() const { return _results; }

    void Update() override;

  private:
    void TakeOverUserCharacter();
    void ReportResultWhenShown();
    void PressWayOnWhenDue();
    /// The button the driver means to press next: an errand of the top window, else the way on.
    [[nodiscard]] engine::ui::Button* NextButton();
    [[nodiscard]] std::string ResultLine() const;

    engine::Ref<vinto::game::Level::Character> _driven;
    /// The picks of the bot at the wheel: a person's hands draw nothing from the shared
    /// generator, so neither may the hands standing in for them.
    engine::Random _hands;
    engine::Ref<engine::ui::Button> _wayOn;
    double _wayOnSince = 0.0;
    bool _resultOpen = false;
    bool _shopVisited = false;
    bool _settingsVisited = false;
    bool _gifShared = false;
    int _results = 0;
    int _attempt = 0;
    int _levelIndex = 0;
    std::string _levelName;
};

}  // namespace vinto::game
