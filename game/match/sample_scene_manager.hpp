#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/managers/base_scene_manager.hpp"
#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "game/level/bot_difficult.hpp"
#include "game/match/match_rules.hpp"

namespace vinto::core::Data::Static {
class ResourceStaticData;
}
namespace vinto::game::Level {
class Character;
class Level;
}  // namespace vinto::game::Level
namespace vinto::game::Data {
struct PlaceData;
}
namespace vinto::game::match {
class MatchRecorder;
class ReplayDriver;
enum class ReplayCall : std::uint8_t;
}  // namespace vinto::game::match

namespace DefaultNamespace {

/// The match director, bound to "SampleScene": one load of the scene is one match. Init builds
/// the arena for the player's level and number of players, places the player's character and
/// opens the main menu; StartMatch runs the fly-in (first match only), the gathering of the bots,
/// the countdown and the play; eliminations become places; a win or a loss updates the player's
/// record and opens the result window; RestartScene runs the after-match prompts (rate-us, offer,
/// interstitial) and ends in a reload of the scene. Main thread only; scene references are valid
/// between Init and the next unload.
///
/// A match of the player's starts from a seed of its own: Init gives the shared generator one
/// (drawn from it) before anything is built, and StartMatch gives it another made from the same,
/// so neither what came before nor what was done in the menu changes how the match goes. The
/// match is recorded (MatchRecorder) from the end of Init. With a ReplayDriver in the run, the
/// match is a replay: the recorded seed, no main menu, the calls from outside come only from the
/// driver, and leaving the result window quits.
class SampleSceneManager : public vinto::core::Managers::BaseSceneManager {
  public:
    /// False: the bots play the match alone; the player's slot goes to one more bot, there is no
    /// menu, and the player's record is left as it is (the bots-only arena). Set before the
    /// scene loads; it holds for every later match of the run.
    bool UserPlays = true;
    /// Set before the scene loads by whoever serves a room of people: the bots-only match's
    /// arena is built from `RoomSeed` and then waits, with nobody seated, until BeginGathering.
    /// It holds for every later match of the run, each from the RoomSeed set before its load.
    bool HoldForRoom = false;
    std::uint64_t RoomSeed = 0;
    /// With HoldForRoom: the level the arena is built for (-1: the player's own).
    int RoomLevel = -1;
    /// Raised after every recorded place, with the character it was given to (printouts, the
    /// autoplay driver).
    engine::Event<vinto::game::Level::Character&, const vinto::game::Data::PlaceData&>
        OnPlaceRecorded;

    /// The rules of the current match: seats, who is in play, places, the start of play. The
    /// director seats every character and reports the start and each fall; the same object is
    /// reset for every match, so its listeners stay subscribed across reloads.
    [[nodiscard]] vinto::game::match::MatchRules& Rules() { return _rules; }
    [[nodiscard]] const vinto::game::match::MatchRules& Rules() const { return _rules; }

    [[nodiscard]] std::string GetSceneName() const override { return "SampleScene"; }
    void Init() override;
    void Release() override;
    /// A recording still running is written on the way out.
    void OnApplicationQuit() override;

    /// The seed of the current match (see above).
    [[nodiscard]] std::uint64_t MatchSeed() const { return _matchSeed; }
    /// The match being played is a replay.
    [[nodiscard]] bool Replaying() const;

    /// A room's match that waits (HoldForRoom) gathers its seats now, then counts down and plays.
    void BeginGathering();
    /// The character of `seat` while it is in the arena; null before it is seated or once gone.
    [[nodiscard]] vinto::game::Level::Character* SeatCharacter(int seat) const;
    /// On a machine that follows a room (HoldForRoom): a place as the room's server gave it, of
    /// `placesCount`, to the character named `name`. It goes into the match's places (the
    /// rating list); when it is the player's own (`own`), the player's record takes it as it
    /// would a match of their own (the attempt, the level, the place's reward) and the result
    /// window opens.
    void TakeRoomPlace(std::string name, int place, int placesCount, bool own, bool standing);
    /// Seating is closed: every seat of the match is taken and the countdown runs or has run.
    [[nodiscard]] bool SeatingClosed() const { return _seatingClosed; }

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
    /// A fake player's nickname that nobody in this match has yet (the player included), so
    /// that the result list never shows one name twice. After NAME_TRIES draws that all hit a
    /// name in use (a match larger than the nickname lists) the last draw is taken.
    [[nodiscard]] std::string DrawBotName();
    static constexpr int NAME_TRIES = 64;
    /// Without the player the bots play an even mix, a third of them Hard and a third Normal,
    /// so that the arena shows how the difficulties fare against each other.
    [[nodiscard]] static std::vector<int> ArenaDifficultCount(int bots);

    /// The player's character; absent once it fell out (or in a match without the player).
    [[nodiscard]] vinto::game::Level::Character* UserCharacter() const;
    /// The bots still in play, in order of creation.
    [[nodiscard]] std::vector<vinto::game::Level::Character*> Bots() const;

    /// A free start tile of the first floor (no two characters within one decimal of each
    /// other), raised by 0.125. With fewer free tiles than asked for, after a bounded search it
    /// falls back to a free tile of any built floor, then to a taken one, with a warning.
    engine::Vec3 GetRandomStartPosition();

    /// Points the game and observer cameras at the player's character, else at the bot the
    /// watching player chose, else at the highest bot.
    void UpdateGameCameraTargetInternal();

    /// Real seconds an interstitial that was asked for may take to close before the chain
    /// reloads anyway (the ad network's 5-second countdown plus a few): an ad that never
    /// appears must not hold the next match back. Not counted while one is on screen.
    static constexpr double INTERSTITIAL_TIMEOUT = 8.0;
    /// Start tries per tile of the first floor before the start-position search gives up.
    static constexpr int START_POSITION_TRIES_PER_TILE = 16;

  private:
    // Set-up.
    void SeedMatch();
    void SeedRoomMatch();
    /// Whether a call from outside may act: during a replay only the driver's do. A call that
    /// acts is noted for the recording.
    bool TakeCall(vinto::game::match::ReplayCall call);
    void UpdateBooster(const std::string& name, int minAttemptsCount);
    void ApplyAreaLook();
    void PrepareUser();
    void OnGodUserNameChanged(const std::string& name);
    void OnGodSkinChanged();
    void OnBannerShown();

    // From the continue button to play.
    /// Starts the GIF buffer of the match's last seconds.
    void RecordGif();
    void StartFly();
    void StopMoveStartCamera();
    void HideTutorialWindow();
    void PrepareLevel(double generateBotsDelay);
    void StartGenerateBots();
    engine::Routine GenerateBots();
    void StartCountdown();
    void StartLevel();
    void UpdateCharactersCount();
    /// The one left in play won: the floors stop falling and the winner dances.
    void CelebrateWinner(int seat);
    void UpdateCameraTarget();

    // Eliminations and the outcome.
    /// Gives `character` the next seat of the match.
    void TakeSeat(engine::Object& character, vinto::game::match::SeatKind kind);
    [[nodiscard]] int SeatOf(const engine::Object& character) const;
    /// Keeps a place the rules gave: in the match's places and for OnPlaceRecorded.
    void RecordPlace(const vinto::game::match::MatchPlace& place);
    /// The character fell out: the rules decide the places, the director what follows.
    void Eliminate(vinto::game::Level::Character& character);
    void OnBotDead(vinto::game::Level::Character& character);
    void OnUserDead(vinto::game::Level::Character& character);
    void Win();
    void Loose();
    /// The steering joystick goes once nobody is left to steer (after the match, and in the
    /// bots-only arena from the start): it is neither drawn nor takes clicks.
    void HideSteering();

    // The after-match chain.
    bool CheckOffer();
    void CheckInterstitial();
    void OnInterstitialShown();
    engine::Routine InterstitialTimeout();
    void StopWaitingForInterstitial();

    [[nodiscard]] vinto::game::Level::Level& GetLevel() const;
    [[nodiscard]] engine::Object* FindSceneObject(const std::string& path) const;
    [[nodiscard]] std::string PositionKey(engine::Vec3 position) const;
    [[nodiscard]] std::optional<engine::Vec3> AnyFreeTilePosition() const;

    engine::Ref<engine::Object> _levelContainer;
    engine::Ref<engine::Object> _userCharacter;
    std::vector<engine::Ref<engine::Object>> _bots;
    engine::Ref<engine::Object> _botCharacter;
    vinto::game::match::MatchRules _rules;
    std::vector<engine::Ref<engine::Object>> _seats;  // the character of each seat
    engine::SubscriptionId _placeSubscription = 0;
    engine::SubscriptionId _bannerSubscription = 0;
    engine::SubscriptionId _userNameSubscription = 0;
    engine::SubscriptionId _userDataSubscription = 0;
    engine::SubscriptionId _interstitialSubscription = 0;
    engine::RoutineId _interstitialTimeout;
    engine::RoutineId _gatheringRoutine;
    bool _seatingClosed = false;
    std::uint64_t _matchSeed = 0;
    engine::Ref<vinto::game::match::ReplayDriver> _replay;
    vinto::game::match::MatchRecorder* _recorder = nullptr;  // while a match of the player runs
};

}  // namespace DefaultNamespace
