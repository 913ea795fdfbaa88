// The match director's set-up and the way from the continue button to play.
#include "game/match/sample_scene_manager.hpp"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include "core/device/gif_manager.hpp"
#include "core/utils/scene_object_utils.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_assets.hpp"
#include "engine/render/renderer.hpp"
#include "engine/tween/transform_tweens.hpp"
#include "engine/ui/text.hpp"
#include "game/level/bot_controller.hpp"
#include "game/level/character.hpp"
#include "game/level/grid.hpp"
#include "game/level/level.hpp"
#include "game/match/bot_watcher.hpp"
#include "game/match/match_recorder.hpp"
#include "game/match/match_registry.hpp"
#include "game/match/replay_driver.hpp"
#include "game/ui/main_menu_window.hpp"
#include "game/ui/start_window.hpp"
#include "game/ui/tutorial_window.hpp"
#include "game/ui/waiting_players_window.hpp"

namespace DefaultNamespace {

using vinto::game::Level::BotController;
using vinto::game::Level::Character;
namespace match = vinto::game::match;

namespace {

constexpr float kStartLift = 0.125f;             // a start position stands above its tile
constexpr double kFlyInTutorialHold = 2.0;       // game seconds the tutorial outlives the fly-in
constexpr double kGenerateBotsAfterFlyIn = 2.0;  // game seconds
constexpr double kCountdown = 3.5;               // game seconds from the start window to play
constexpr double kCameraRetargetDelay = 1.0;     // game seconds
// The wait follows every bot, the last one too, so gathering 19 bots takes roughly 1.9 to 5.7 real
// seconds.
constexpr float kBotGatherMin = 0.1f;            // real seconds between two bots joining
constexpr float kBotGatherMax = 0.3f;
constexpr float kShowCarTime = 0.5f;
// Turns the match seed into the seed of the play that follows the menu.
constexpr std::uint64_t kStartSeedSalt = 0x9e3779b97f4a7c15ull;

// Gives null both when the object is gone and when it has no Character, so callers need a single
// test before they use the result.
Character* CharacterOf(const engine::Ref<engine::Object>& object) {
    engine::Object* live = object.Get();
    return live ? live->GetComponent<Character>() : nullptr;
}

}  // namespace

// Set-up -----------------------------------------------------------------------------------------

void SampleSceneManager::Init() {
    // Looked up before seeding, because SeedMatch reads the recorded seed through this handle. A
    // bots-only match leaves it empty and so never counts as a replay.
    _replay = UserPlays ? GetEngine().FindObjectOfType<match::ReplayDriver>() : nullptr;
    // Stays null until the recording begins at the end of Init, so TakeCall notes nothing during
    // set-up.
    _recorder = nullptr;
    // A bots-only match without a room takes neither branch and goes on with the generator as it
    // stands.
    if (UserPlays)
        SeedMatch();
    else if (HoldForRoom)
        SeedRoomMatch();
    _seatingClosed = false;
    auto& god = match::God();
    auto& temp = match::Temp();
    // Not checked here: a scene without the template gets through Init and throws only when
    // GenerateBot clones the first bot.
    _botCharacter = FindSceneObject("BotCharacter");
    _bots.clear();

    auto& ads = match::Ads();
    // The subscription is made before ShowBanner, so a report raised during that very call is
    // heard too. Replays and bots-only matches ask for no banner.
    if (UserPlays && !_replay && !ads.InterstitialDisabled()) {
        // The ad provider reports a banner on screen, never a loaded one: the report follows
        // the banner being shown.
        _bannerSubscription = ads.OnBannerShown.Subscribe([this] { OnBannerShown(); });
        ads.ShowBanner(vinto::core::Managers::Ads::BannerPlacementType::Bottom);
    }

    // RoomLevel counts only in a bots-only match held for a room: with RoomLevel 3 that match is
    // built for level 3, with -1 for the player's own level. When the player takes part it is
    // ignored, even if HoldForRoom is set.
    const int levelIndex =
        !UserPlays && HoldForRoom && RoomLevel >= 0 ? RoomLevel : god.CurrentLevelIndex();
    const int botsCount = GetBotsCount();
    // Must be found before GetLevel is called, which throws while this handle is empty.
    _levelContainer = FindSceneObject("LevelContainer");
    vinto::game::Level::Level& level = GetLevel();
    // The extra one is the player's slot: 19 bots give an arena for 20. Without the player
    // GenerateBots fills that slot with one more bot, so the number holds in both kinds of match.
    level.LevelConfig = match::Catalogue().GetLevelConfig(levelIndex, botsCount + 1);
    level.Generate();

    ApplyAreaLook();

    const auto& params = match::Params();
    // Boosters come after Generate, since a visible one is put on a tile of the generated level.
    UpdateBooster("PunchBooster", params.MinAttemptsCountToStartShowPunchBooster);
    UpdateBooster("JumpBooster", params.MinAttemptsCountToStartShowJumpBooster);

    // Cleared before PrepareUser, whose start tile is the first to be claimed. The list is then
    // left alone while the bots gather, so they keep off the player's tile.
    temp.BusyPositions.clear();
    temp.Places.clear();
    temp.PlacesCount = botsCount + 1;
    temp.SetExtraRewarded(false);
    // The rules and _seats are emptied together and before the first TakeSeat, because
    // CelebrateWinner uses a seat number as an index into _seats.
    _rules.Reset(temp.PlacesCount);
    _seats.clear();
    // Made once for the whole run: _rules outlives a reload and Release leaves this subscription
    // in place. Subscribing again at each Init would record every place more than once.
    if (_placeSubscription == 0)
        _placeSubscription = _rules.OnPlace.Subscribe(
            [this](const match::MatchPlace& place) { RecordPlace(place); });

    // Unlike the place subscription, this one and the next are dropped in Release and made anew
    // here. Each Init needs a Release before the next, or the older ids are overwritten and can no
    // longer be unsubscribed.
    _userNameSubscription = god.UserNameChangedEvent.Subscribe(
        [this](const std::string& name) { OnGodUserNameChanged(name); });
    _userDataSubscription = god.UserDataChangedEvent.Subscribe([this] { OnGodSkinChanged(); });

    if (!UserPlays) {
        // The bots play alone: the player's slot goes to one more bot and the match starts.
        if (engine::Object* user = FindSceneObject("UserCharacter"))
            user->SetActive(false);
        // An empty handle makes the later steps pass over the player: CharacterOf gives null, and
        // the camera looks for a bot instead.
        _userCharacter = {};
        if (engine::Object* menu = FindSceneObject("GameMenu"))
            menu->SetActive(true);
        HideSteering();
        RecordGif();
        if (!HoldForRoom)
            PrepareLevel(0.0);
        return;
    }
    // Comes before the replay and the recorder, which start from a finished set-up. It throws when
    // the character is missing, so the handle can be dereferenced for Begin below.
    PrepareUser();
    // Returns before Begin, so a replay is not itself recorded.
    if (match::ReplayDriver* replay = _replay.Get()) {
        replay->MatchSetUp(*this);
        return;
    }
    match::Windows().OpenWindow<vinto::game::Ui::MainMenuWindow>(0);
    _recorder = &GetEngine().GetSubsystem<match::MatchRecorder>();
    _recorder->Begin(_matchSeed, *_userCharacter.Get());
}

void SampleSceneManager::SeedMatch() {
    engine::Random& random = GetEngine().GetRandom();
    const match::ReplayDriver* replay = _replay.Get();
    // A new seed is drawn from the shared generator before that generator is reseeded with it; a
    // replay puts the stored number in its place. From Seed onwards both go the same way, so this
    // one number is enough to repeat the set-up.
    _matchSeed = replay ? replay->Recording.seed : random.Generator()();
    random.Seed(_matchSeed);
}

bool SampleSceneManager::Replaying() const {
    return static_cast<bool>(_replay);
}

// There are three cases. In a replay the answer is true only while the driver is calling, and
// nothing is noted. With a recorder the call is noted and allowed. With neither, as in a bots-only
// match, it is allowed without a note. Callers ask before they change anything and return on
// false.
bool SampleSceneManager::TakeCall(match::ReplayCall call) {
    if (const match::ReplayDriver* replay = _replay.Get())
        return replay->Calling();
    if (_recorder)
        _recorder->Note(call);
    return true;
}

void SampleSceneManager::OnApplicationQuit() {
    // The pointer is cleared as it is used, so a Release that follows does not finish the
    // recording twice and TakeCall stops noting.
    if (_recorder)
        std::exchange(_recorder, nullptr)->Finish();
}

void SampleSceneManager::Release() {
    if (_recorder)
        std::exchange(_recorder, nullptr)->Finish();
    // A match cut short by a reload must not go on gathering or starting in the next scene.
    if (_gatheringRoutine)
        StopRoutine(std::exchange(_gatheringRoutine, {}));
    // What is pending depends on how far the match got: StartGenerateBots after the fly-in, the
    // routine during gathering, StartLevel during the countdown. That is why all three are dealt
    // with here.
    CancelInvoke(&SampleSceneManager::StartGenerateBots);
    CancelInvoke(&SampleSceneManager::StartLevel);
    auto& ads = match::Ads();
    ads.HideBanners();
    // Zero stands for no subscription, as in Init's test of _placeSubscription. It is also what is
    // passed here after a replay or a bots-only match, where no banner was asked for.
    ads.OnBannerShown.Unsubscribe(std::exchange(_bannerSubscription, 0));
    auto& god = match::God();
    god.UserNameChangedEvent.Unsubscribe(std::exchange(_userNameSubscription, 0));
    god.UserDataChangedEvent.Unsubscribe(std::exchange(_userDataSubscription, 0));
}

void SampleSceneManager::ApplyAreaLook() {
    // The area follows the player's progress, not the level index chosen in Init, so a room's
    // RoomLevel does not change the look.
    const auto& area = match::Catalogue().GetAreaConfig(match::God().Progress());
    if (engine::Object* water = FindSceneObject("Water")) {
        if (auto* renderer = water->GetComponent<engine::render::MeshRenderer>())
            renderer->SetSharedMaterial(
                GetEngine().GetSubsystem<engine::render::Renderer>().Assets().LoadMaterial(
                    area.WaterMaterial));
    }
    if (area.DecorTemplate)
        GetEngine().Instantiate(*area.DecorTemplate);
}

void SampleSceneManager::UpdateBooster(const std::string& name, int minAttemptsCount) {
    engine::Object* booster = FindSceneObject(name);
    if (!booster)
        throw std::runtime_error("SampleSceneManager: the scene has no " + name);
    // With a minimum of 3, attempts 0 to 2 hide the booster and it appears from a count of 3 on.
    if (match::God().AttemptsCount() < minAttemptsCount) {
        booster->SetActive(false);
        return;
    }
    // Only floors already built are drawn from (a floor still to come has no tiles yet).
    booster->GetTransform().SetPosition(GetLevel().GetRandomPosition());
    // Shown only once it has been moved, so it does not appear at its old position first.
    booster->SetActive(true);
}

void SampleSceneManager::PrepareUser() {
    engine::Object* user = FindSceneObject("UserCharacter");
    if (!user)
        throw std::runtime_error("SampleSceneManager: the scene has no UserCharacter");
    _userCharacter = user;
    auto* character = user->GetComponent<Character>();
    if (!character)
        throw std::runtime_error("SampleSceneManager: UserCharacter has no Character");
    character->OnDead.Subscribe([this](Character& dead) { OnUserDead(dead); });
    // Held still through the menu, the gathering and the countdown; StartLevel lets everyone go
    // together.
    character->Moveable = false;
    // Runs during set-up, before any bot is created, so the player takes the first seat of the
    // match.
    TakeSeat(*user, match::SeatKind::Player);
    const auto& god = match::God();
    character->SetName(god.Name());
    character->SetSkinResourceStaticData(god.SkinResourceStaticData());
    character->SetTextSkinResourceStaticData(god.TextSkinResourceStaticData());
    user->GetTransform().SetPosition(GetRandomStartPosition());
    user->SetActive(true);
    match::Cameras().UpateCameras();
}

// The character already stands in the arena while the menu is open, so a new name has to be passed
// on to it. Once the character is gone the change is ignored here.
void SampleSceneManager::OnGodUserNameChanged(const std::string& name) {
    if (Character* character = CharacterOf(_userCharacter))
        character->SetName(name);
}

// The event does not say what changed, so both the body skin and the text skin are set again.
void SampleSceneManager::OnGodSkinChanged() {
    Character* character = CharacterOf(_userCharacter);
    if (!character)
        return;
    const auto& god = match::God();
    character->SetSkinResourceStaticData(god.SkinResourceStaticData());
    character->SetTextSkinResourceStaticData(god.TextSkinResourceStaticData());
}

void SampleSceneManager::OnBannerShown() {
    match::Publisher().BannerShown();
}

// Start positions --------------------------------------------------------------------------------

std::string SampleSceneManager::PositionKey(engine::Vec3 position) const {
    char text[96];
    // One decimal hides small float differences: 0.96 and 1.04 both become "1.0", while 1.06
    // becomes "1.1". snprintf cuts an overlong text short instead of writing past the buffer.
    std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", static_cast<double>(position.x),
                  static_cast<double>(position.y), static_cast<double>(position.z));
    return text;
}

engine::Vec3 SampleSceneManager::GetRandomStartPosition() {
    auto& busy = match::Temp().BusyPositions;
    auto isBusy = [&busy, this](engine::Vec3 p) {
        return std::find(busy.begin(), busy.end(), PositionKey(p)) != busy.end();
    };
    vinto::game::Level::Grid& start = GetLevel().GetGrid(0);
    // The search is random and may hit taken tiles again and again, so it needs a bound: 20 tiles
    // give 320 tries. The lower limit of one tile still leaves 16 tries for an empty floor.
    const int tries =
        START_POSITION_TRIES_PER_TILE * std::max(1, static_cast<int>(start.Cells().size()));
    std::optional<engine::Vec3> found;
    for (int i = 0; i < tries && !found; ++i) {
        const engine::Vec3 p = start.GetRandomPos();
        if (!isBusy(p))
            found = p;
    }
    if (!found) {
        // Random tries can miss a free tile, so an ordered scan settles whether one is left.
        found = AnyFreeTilePosition();
        // Logged before the last fallback fills `found`, because the empty value is what selects
        // the second message.
        engine::log::Warning(found ? "SampleSceneManager: the start floor has fewer tiles than "
                                     "players; a character starts on a lower floor"
                                   : "SampleSceneManager: no free tile is left; two characters "
                                     "share a start position");
        if (!found)
            found = start.GetRandomPos();
    }
    // The key is taken from the tile's own position, without the lift. With it, a tile at height 0
    // would be stored as "0.1" and never match the "0.0" that later searches ask about, so the
    // tile would be given out twice.
    busy.push_back(PositionKey(*found));
    return *found + engine::Vec3(0.0f, kStartLift, 0.0f);
}

// Goes through the floors from 0 upwards, so a free start tile that the random tries missed comes
// before any tile of another floor. Cells whose tile is gone are skipped. The tile is not claimed
// here; the caller adds its key.
std::optional<engine::Vec3> SampleSceneManager::AnyFreeTilePosition() const {
    const auto& busy = match::Temp().BusyPositions;
    const vinto::game::Level::Level& level = GetLevel();
    for (int floor = 0; floor < level.GridCount(); ++floor)
        for (const auto& cell : level.GetGrid(floor).Cells())
            if (const engine::Object* tile = cell.Get()) {
                const engine::Vec3 p = tile->GetTransform().Position();
                if (std::find(busy.begin(), busy.end(), PositionKey(p)) == busy.end())
                    return p;
            }
    return std::nullopt;
}

// From the continue button to play -----------------------------------------------------------

void SampleSceneManager::StartMatch() {
    if (!TakeCall(match::ReplayCall::StartMatch))
        return;
    // The salt makes this seed differ from the set-up's, so play does not simply repeat the draws
    // made while the arena was built.
    if (UserPlays)
        GetEngine().GetRandom().Seed(_matchSeed ^ kStartSeedSalt);
    if (engine::Object* menu = FindSceneObject("GameMenu"))
        menu->SetActive(true);
    const auto& god = match::God();
    auto& publisher = match::Publisher();
    publisher.LevelStart(god.CurrentLevelIndex());
    publisher.AttemptStart(god.AttemptsCount());
    RecordGif();
    // Only a player with no attempts yet sees the fly-in and the tutorial; from a count of 1 on,
    // gathering starts within this call.
    if (god.AttemptsCount() == 0)
        StartFly();
    else
        PrepareLevel(0.0);
}

void SampleSceneManager::RecordGif() {
    // Only a match is worth sharing: the menu before it records nothing and holds no buffer.
    if (auto* gif = GetEngine().FindObjectOfType<vinto::core::Managers::GifManager>())
        gif->StartGif();
}

void SampleSceneManager::StartFly() {
    match::Windows().OpenWindow<vinto::game::Ui::TutorialWindow>(-1);
    auto& cameras = match::Cameras();
    cameras.ActivateStartCamera();
    // The match goes on only from this callback: StopMoveStartCamera leads to PrepareLevel and so
    // to the gathering.
    cameras.StartMoveStartCamera(*this, &SampleSceneManager::StopMoveStartCamera);
}

void SampleSceneManager::StopMoveStartCamera() {
    // Both delays are 2 seconds from the same moment, so the tutorial closes at about the time the
    // bots begin to gather. Changing only one of them makes the two overlap or leaves a gap.
    Invoke(&SampleSceneManager::HideTutorialWindow, kFlyInTutorialHold);
    PrepareLevel(kGenerateBotsAfterFlyIn);
}

void SampleSceneManager::HideTutorialWindow() {
    match::Windows().CloseWindow<vinto::game::Ui::TutorialWindow>();
}

// The camera switches at once in either case; the delay holds back only the gathering. A delay of
// 0 calls StartGenerateBots directly instead of through a timer.
void SampleSceneManager::PrepareLevel(double generateBotsDelay) {
    match::Cameras().ActivateGameCamera();
    UpdateGameCameraTargetInternal();
    if (generateBotsDelay > 0.0)
        Invoke(&SampleSceneManager::StartGenerateBots, generateBotsDelay);
    else
        StartGenerateBots();
}

void SampleSceneManager::StartGenerateBots() {
    // The id is kept so that Release can stop a gathering cut short by a reload.
    _gatheringRoutine = StartRoutine(GenerateBots());
}

engine::Routine SampleSceneManager::GenerateBots() {
    match::Windows().OpenWindow<vinto::game::Ui::WaitingPlayersWindow>(-1);
    _bots.clear();
    // Without the player its slot goes to one more bot.
    const int count = GetBotsCount() + (UserPlays ? 0 : 1);
    // The difficulty counts and the skins are prepared before the loop, since GenerateBot asks for
    // a skin and a difficulty for each bot.
    match::Temp().BotDifficultCount =
        UserPlays ? match::God().BotDifficultCount() : ArenaDifficultCount(count);
    GenerateBotSkins();
    for (int i = 0; i < count; ++i) {
        GenerateBot();
        UpdateCharactersCount();
        // The pause is itself drawn from the shared seeded generator. Adding, removing or moving a
        // draw in this loop shifts the numbers that later draws get, and recordings made before
        // would no longer replay the same way.
        co_await engine::WaitRealSeconds{
            GetEngine().GetRandom().Range(kBotGatherMin, kBotGatherMax)};
    }
    // The routine clears its own id once the last wait is over, so Release does not try to stop
    // one that has done its work.
    _gatheringRoutine = {};
    // Seating closes after the last TakeSeat and before the countdown, so the set of players is
    // fixed by the time StartLevel calls BeginPlay.
    _rules.CloseSeating();
    _seatingClosed = true;
    match::Windows().CloseWindow<vinto::game::Ui::WaitingPlayersWindow>();
    StartCountdown();
}

void SampleSceneManager::GenerateBot() {
    if (!_botCharacter)
        throw std::runtime_error("SampleSceneManager: the scene has no BotCharacter");
    engine::Object& bot = GetEngine().Instantiate(*_botCharacter.Get());
    // Also claims the tile, so the next bot is kept off it.
    bot.GetTransform().SetPosition(GetRandomStartPosition());
    auto* character = bot.GetComponent<Character>();
    if (!character)
        throw std::runtime_error("SampleSceneManager: BotCharacter has no Character");
    character->SetName(DrawBotName());
    character->SetSkinResourceStaticData(GetRandomSkinForBots());
    character->OnDead.Subscribe([this](Character& dead) { OnBotDead(dead); });
    character->Moveable = false;
    // A template without a BotController is accepted; its bots are simply given no difficulty.
    if (auto* controller = bot.GetComponent<BotController>())
        controller->Difficult = GetBotDifficult();
    // Comes after the bot has been placed, dressed, subscribed to and held still, so it does not
    // enter the arena half prepared.
    bot.SetActive(true);
    // Kept in two lists: _bots serves the camera, StartLevel and Bots(), while the seat is what
    // the rules count and place.
    _bots.emplace_back(&bot);
    TakeSeat(bot, match::SeatKind::Bot);
}

void SampleSceneManager::StartCountdown() {
    match::Windows().OpenWindow<vinto::game::Ui::StartWindow>(-1);
    // The timer starts the play, not the window, so a change to the length of the start window's
    // countdown needs the same change in kCountdown.
    Invoke(&SampleSceneManager::StartLevel, kCountdown);
}

void SampleSceneManager::StartLevel() {
    if (Character* user = CharacterOf(_userCharacter))
        user->Moveable = true;
    for (const auto& bot : _bots)
        if (Character* character = CharacterOf(bot))
            character->Moveable = true;
    GetLevel().GetGrid(0).StartDestroy(true);
    // The rules are given the start in game time, the same clock that the Invoke delays are
    // written for.
    _rules.BeginPlay(GetEngine().GetTime().time);
    // Without the player the camera has had nobody to follow: it takes the highest bot.
    if (!UserPlays)
        UpdateGameCameraTargetInternal();
}

void SampleSceneManager::UpdateCharactersCount() {
    // The number comes from the rules and not from the size of _bots, which does not hold the
    // player. A scene without the label is left as it is.
    if (engine::Object* label = FindSceneObject("GameMenu.CharactersCount"))
        if (auto* text = label->GetComponent<engine::ui::Text>())
            text->SetText(std::to_string(_rules.InPlayCount()));
}

void SampleSceneManager::CelebrateWinner(int seat) {
    // The floors are stopped before the winner is looked up, so they stop even when the winner's
    // object is already gone.
    GetLevel().StopDestroy();
    // `seat` must be one already taken in this match, since the index is not checked.
    Character* winner = CharacterOf(_seats[static_cast<std::size_t>(seat)]);
    if (!winner)
        return;
    winner->StartDancing();
    // A winning bot's controller is switched off so that it does not steer the dancer; a winner
    // without one needs nothing more.
    if (auto* controller = winner->GetGameObject().GetComponent<BotController>())
        controller->SetEnabled(false);
}

// The target is chosen when the timer fires, not when it is set, so falls during that second are
// taken into account.
void SampleSceneManager::UpdateCameraTarget() {
    Invoke(&SampleSceneManager::UpdateGameCameraTargetInternal, kCameraRetargetDelay);
}

void SampleSceneManager::UpdateGameCameraTargetInternal() {
    // May run a second after the scene was reloaded: handles report what is gone.
    engine::Object* target = _userCharacter.Get();
    // Asked only once the player's character is gone, and only where a BotWatcher is registered.
    // When it names nobody, the search below decides.
    if (!target && match::Registry().HasManager<match::BotWatcher>())
        target = match::Registry().GetManager<match::BotWatcher>()->ManualTarget();
    if (!target) {
        float highest = 0.0f;
        for (const auto& bot : _bots) {
            engine::Object* object = bot.Get();
            if (!object)
                continue;
            const float y = object->GetTransform().Position().y;
            // The first living bot is taken whatever its height, so the starting 0 does not
            // matter: of bots at -3 and -5 the one at -3 wins, though both lie below 0. On a tie
            // the earlier bot stays.
            if (!target || y > highest) {
                target = object;
                highest = y;
            }
        }
    }
    // The target is null when neither the player nor a bot is left.
    match::Cameras().SetCameraTarget(target);
}

// Boosters and the shop's turn -------------------------------------------------------------------

void SampleSceneManager::ActivatePunchBooster() {
    // Asked before the character is looked up, so the call goes into the recording even when there
    // is no character left to boost.
    if (!TakeCall(match::ReplayCall::ActivatePunchBooster))
        return;
    if (Character* user = CharacterOf(_userCharacter))
        user->SetPunchBoost(true);
}

void SampleSceneManager::ActivateJumpBooster() {
    if (!TakeCall(match::ReplayCall::ActivateJumpBooster))
        return;
    if (Character* user = CharacterOf(_userCharacter))
        user->SetJumpBoost(true);
}

bool SampleSceneManager::PunchBoosterActivated() const {
    const Character* user = CharacterOf(_userCharacter);
    return user && user->PunchBoost();
}

bool SampleSceneManager::JumpBoosterActivated() const {
    const Character* user = CharacterOf(_userCharacter);
    return user && user->JumpBoost();
}

void SampleSceneManager::ShowCar() {
    if (!TakeCall(match::ReplayCall::ShowCar))
        return;
    // The turn is relative, so ShowCar and UnShowCar belong in pairs: +180 and then -180 bring the
    // character back to where it faced.
    if (engine::Object* user = _userCharacter.Get())
        engine::tween::RotateBy(user->GetTransform(), {0.0f, 180.0f, 0.0f}, kShowCarTime);
}

void SampleSceneManager::UnShowCar() {
    if (!TakeCall(match::ReplayCall::UnShowCar))
        return;
    if (engine::Object* user = _userCharacter.Get())
        engine::tween::RotateBy(user->GetTransform(), {0.0f, -180.0f, 0.0f}, kShowCarTime);
}

// Lookups ----------------------------------------------------------------------------------------

Character* SampleSceneManager::UserCharacter() const {
    return CharacterOf(_userCharacter);
}

// Fallen bots stay in _bots as dead handles and are left out here, so an index into the result
// need not match one in _bots: once the second of three has gone, the third is at index 1.
std::vector<Character*> SampleSceneManager::Bots() const {
    std::vector<Character*> bots;
    for (const auto& bot : _bots)
        if (Character* character = CharacterOf(bot))
            bots.push_back(character);
    return bots;
}

// Looked up again on every call instead of keeping a pointer, so a container that is gone ends in
// an exception and not in a stale reference.
vinto::game::Level::Level& SampleSceneManager::GetLevel() const {
    engine::Object* container = _levelContainer.Get();
    auto* level = container ? container->GetComponent<vinto::game::Level::Level>() : nullptr;
    if (!level)
        throw std::runtime_error(
            "SampleSceneManager: the scene has no LevelContainer with a Level");
    return *level;
}

// A dot in the path steps down to a child, as in "GameMenu.CharactersCount". Null means not found,
// and the caller decides what that means: the boosters and the player's character throw, while the
// menu, the water and the label are skipped.
engine::Object* SampleSceneManager::FindSceneObject(const std::string& path) const {
    engine::Transform* found =
        vinto::core::Utils::SceneObjectUtils::FindDescendentTransformByPathOnRootTransform(
            GetEngine(), path);
    return found ? &found->GetGameObject() : nullptr;
}

}  // namespace DefaultNamespace
