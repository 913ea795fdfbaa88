#pragma once

#include <string>
#include <vector>

#include "core/managers/base_scene_manager.hpp"
#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "game/level/bot_difficult.hpp"

namespace vinto::core::Data::Static {
class ResourceStaticData;
}
namespace vinto::game::Level {
class Character;
}
namespace vinto::game::Data {
struct PlaceData;
}

namespace DefaultNamespace {

/// The match director, bound to "SampleScene": one load of the scene is one match. Init builds
/// the arena for the player's level and number of players, places the player's character and
/// opens the main menu; StartMatch runs the fly-in (first match only), the gathering of the bots,
/// the countdown and the play; eliminations become places; a win or a loss updates the player's
/// record and opens the result window; RestartScene runs the after-match prompts (rate-us, offer,
/// interstitial) and ends in a reload of the scene. Main thread only; scene references are valid
/// between Init and the next unload.
class SampleSceneManager : public vinto::core::Managers::BaseSceneManager {
  public:
    /// False: the bots play the match alone; the player's slot goes to one more bot, there is no
    /// menu, and the player's record is left as it is (the bots-only arena). Set before the
    /// scene loads; it holds for every later match of the run.
    bool UserPlays = true;
    /// Raised after every recorded place, with the character it was given to (printouts, the
    /// autoplay driver).
    engine::Event<vinto::game::Level::Character&, const vinto::game::Data::PlaceData&>
        OnPlaceRecorded;

    [[nodiscard]] std::string GetSceneName() const override { return "SampleScene"; }
    void Init() override;
    void Release() override;

    /// The main menu's continue button: the match begins.
    void StartMatch();
    /// The after-match chain: rate-us, or the one-time offer, or an interstitial, then a reload.
    void RestartScene();
    /// Reloads "SampleScene" through the fade: the next match.
    void RestartSceneForce();

    void ActivatePunchBooster();
    void ActivateJumpBooster();
    [[nodiscard]] bool PunchBoosterActivated() const;
    [[nodiscard]] bool JumpBoosterActivated() const;
    /// Turns the player's character +180 / -180 degrees about the vertical in 0.5 s (the shop).
    void ShowCar();
    void UnShowCar();

    /// Bots in this match: the designer's count for the player's attempts so far.
    [[nodiscard]] int GetBotsCount() const;
    /// Fills the match's bot skins (TempDataContainer.BotSkins) by the player's attempts tier.
    void GenerateBotSkins();
    /// Clones the bot template onto a free start tile, names, dresses and arms it.
    void GenerateBot();
    [[nodiscard]] const vinto::core::Data::Static::ResourceStaticData* GetRandomSkinForBots();
    [[nodiscard]] vinto::game::Level::BotDifficult GetBotDifficult();
    /// Records the character's place (the next one from the back).
    void UpdatePlaceData(vinto::game::Level::Character& character, bool isGod);

    /// The player's character; absent once it fell out (or in a match without the player).
    [[nodiscard]] vinto::game::Level::Character* UserCharacter() const;
    /// The bots still in play, in order of creation.
    [[nodiscard]] std::vector<vinto::game::Level::Character*> Bots() const;
};

}  // namespace DefaultNamespace
