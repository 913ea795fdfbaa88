#pragma once

#include <string>

#include "core/managers/base_scene_manager.hpp"
#include "engine/core/ref.hpp"

namespace vinto::game::Level {
class Character;
}

namespace vinto::game::match {

/// Lets the player who lost choose which bot the observer camera follows, bound to
/// "SampleScene". While bots remain after the player's loss: left/right (or the steering keys) or
/// the gamepad's shoulder buttons step through the bots in order of creation, a click on a
/// character watches that one. A watched bot that falls hands over to the next one. After
/// IDLE_SECONDS of real time without such input the director's own choice (the highest bot) comes
/// back. The "GameMenu.Watching" pill names the watched bot while the player watches a bot.
class BotWatcher : public core::Managers::BaseSceneManager {
  public:
    static constexpr double IDLE_SECONDS = 5.0;
    static constexpr const char* STATUS_PATH = "GameMenu.Watching";

    [[nodiscard]] std::string GetSceneName() const override { return "SampleScene"; }
    void Init() override;
    void Release() override;
    void Update() override;

    /// The bot the player chose, while that choice holds; nullptr leaves it to the director.
    [[nodiscard]] engine::Object* ManualTarget() const;

  private:
    [[nodiscard]] bool Watching() const;
    /// -1 or +1 for a step asked this frame, 0 for none.
    [[nodiscard]] int AskedStep() const;
    [[nodiscard]] engine::Object* ClickedBot() const;
    void Step(int direction);
    void Watch(engine::Object* bot);
    void BackToAutomatic();
    void ShowStatus();

    engine::Ref<engine::Object> _pill;
    std::string _shownName;  // the bot the pill names, kept for its place once it fell
    engine::Ref<engine::Object> _watched;
    int _watchedIndex = 0;  // where the watched bot stood among the bots, for the hand-over
    double _idle = 0.0;
    bool _manual = false;
};

}  // namespace vinto::game::match
