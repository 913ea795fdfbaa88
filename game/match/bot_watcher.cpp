/*
 * Hands the observer camera between the director and the player once the player is out. Each
 * Update asks Watching first, then handles one of four cases in this order: a step, a click, a
 * hand-over after a fall, or the idle countdown. It ends by refreshing the pill. Steps, clicks and
 * hand-overs go through Watch, which sets the manual state, and BackToAutomatic clears it. The bot
 * list is fetched anew from the director on each use, so only _watchedIndex carries a position
 * from one frame to the next.
 */
#include "game/match/bot_watcher.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "core/ui/ui_texts.hpp"
#include "core/utils/scene_object_utils.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/layers.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/level/character.hpp"
#include "game/match/match_registry.hpp"
#include "game/match/sample_scene_manager.hpp"

namespace vinto::game::match {

using Level::Character;

namespace {

constexpr float kClickReach = 500.0f;

// HasManager is asked first, so a scene without the manager gives nullptr, which the callers test
// for.
DefaultNamespace::SampleSceneManager* Director() {
    auto& registry = Registry();
    return registry.HasManager<DefaultNamespace::SampleSceneManager>()
               ? registry.GetManager<DefaultNamespace::SampleSceneManager>()
               : nullptr;
}

// Keeps the director's order, which stepping and the hand-over rely on; without a director the
// list is empty.
std::vector<engine::Object*> BotObjects() {
    std::vector<engine::Object*> objects;
    if (auto* director = Director())
        for (Character* bot : director->Bots())
            objects.push_back(&bot->GetGameObject());
    return objects;
}

engine::Object* StatusPill() {
    engine::Transform* found =
        core::Utils::SceneObjectUtils::FindDescendentTransformByPathOnRootTransform(
            BotWatcher::STATUS_PATH);
    return found ? &found->GetGameObject() : nullptr;
}

}  // namespace

void BotWatcher::Init() {
    _pill = StatusPill();
    _shownName.clear();
    _watched = {};
    _manual = false;
    _idle = 0.0;
    // With no name kept, this hides the pill unless a bot is already being watched.
    ShowStatus();
}

void BotWatcher::Release() {
    _pill = {};
    _watched = {};
    _manual = false;
}

engine::Object* BotWatcher::ManualTarget() const {
    return _manual ? _watched.Get() : nullptr;
}

bool BotWatcher::Watching() const {
    const auto* director = IsInited() ? Director() : nullptr;
    // A player who still has a character is playing or has won, and an arena without a player has
    // nobody to choose.
    if (!director || !director->UserPlays || director->UserCharacter())
        return false;
    const auto& places = Temp().Places;
    // OnUserDead drops the character before the place is recorded, so the loss itself is looked up
    // too.
    const bool lost = std::any_of(places.begin(), places.end(),
                                  [](const Data::PlaceData& place) { return place.IsGod; });
    // Update counts on a bot being left: Step divides by the count and the hand-over takes size()
    // - 1.
    return lost && !director->Bots().empty();
}

void BotWatcher::Update() {
    if (!Watching()) {
        if (_manual)
            BackToAutomatic();
        ShowStatus();
        return;
    }
    if (const int step = AskedStep()) {
        Step(step);
    } else if (engine::Object* clicked = ClickedBot()) {
        Watch(clicked);
    } else if (_manual && !_watched) {
        // The watched bot fell: the one after it in the order takes over.
        const auto bots = BotObjects();
        // The list has closed up over the fallen bot, so its old index now holds the next one: of
        // A B C D, when B (1) falls, index 1 is C. When D (3) falls, the index is capped at 2,
        // again C.
        Watch(bots[std::min<std::size_t>(_watchedIndex, bots.size() - 1)]);
        _idle = 0.0;
    } else if (_manual) {
        // Unscaled time keeps the countdown in real seconds even when game time is slowed or
        // stopped.
        _idle += GetEngine().GetTime().unscaledDeltaTime;
        if (_idle >= IDLE_SECONDS)
            BackToAutomatic();
    }
    ShowStatus();
}

// Left is tested first, so it wins when both directions are pressed in the same frame.
int BotWatcher::AskedStep() const {
    const engine::Input& input = GetEngine().GetInput();
    using engine::GamepadButton;
    using engine::Key;
    if (input.GetKeyDown(Key::Left) || input.GetKeyDownByName(input.steering.left) ||
        input.gamepad.GetButtonDown(GamepadButton::LeftShoulder))
        return -1;
    if (input.GetKeyDown(Key::Right) || input.GetKeyDownByName(input.steering.right) ||
        input.gamepad.GetButtonDown(GamepadButton::RightShoulder))
        return 1;
    return 0;
}

engine::Object* BotWatcher::ClickedBot() const {
    engine::Engine& engine = GetEngine();
    const engine::Input& input = engine.GetInput();
    if (!input.pointerPressed)
        return nullptr;
    // A press on the interface belongs to the interface and must not also change the watched bot.
    if (auto* ui = engine.FindSubsystem<engine::ui::UiSystem>();
        ui && ui->IsPointerOverUi(input.pointerPosition))
        return nullptr;
    const engine::render::Camera* camera = engine::render::Camera::Main(engine);
    if (!camera)
        return nullptr;
    const engine::render::Ray ray = camera->ScreenPointToRay(input.pointerPosition);
    engine::physics::RaycastHit hit;
    // The ray tests the CHARACTER layer alone, so floor tiles in between do not block the click.
    if (!engine.GetSubsystem<engine::physics::PhysicsWorld>().Raycast(
            ray.origin, ray.direction, hit, kClickReach,
            engine::physics::LayerBit(engine::physics::Layers::CHARACTER)))
        return nullptr;
    // The collider may sit on a child object, so the character is searched for upwards from it.
    auto* character = hit.collider->GetGameObject().GetComponentInParent<Character>();
    if (!character)
        return nullptr;
    const auto bots = BotObjects();
    engine::Object* object = &character->GetGameObject();
    // A character outside the director's list is refused, since Watch needs a bot it can find
    // there.
    return std::find(bots.begin(), bots.end(), object) != bots.end() ? object : nullptr;
}

void BotWatcher::Step(int direction) {
    const auto bots = BotObjects();
    const int count = static_cast<int>(bots.size());
    // The first step starts from the bot the director is showing.
    engine::Object* from = _manual ? _watched.Get() : Cameras().CurrentCameraTarget.Get();
    const auto at = std::find(bots.begin(), bots.end(), from);
    // When the start is not in the list, -1 makes a step right land on the first bot, and 0 makes
    // a step left wrap to the last.
    const int index =
        at == bots.end() ? (direction > 0 ? -1 : 0) : static_cast<int>(at - bots.begin());
    // In C++ the remainder keeps the sign, hence the added count: with 4 bots, left from 0 gives
    // (-1 + 4) % 4 = 3.
    Watch(bots[((index + direction) % count + count) % count]);
}

// Expects a bot from the current list; the index is noted now because it cannot be found once the
// bot is gone.
void BotWatcher::Watch(engine::Object* bot) {
    const auto bots = BotObjects();
    _watchedIndex = static_cast<int>(std::find(bots.begin(), bots.end(), bot) - bots.begin());
    _watched = bot;
    _manual = true;
    _idle = 0.0;
    Cameras().SetCameraTarget(bot);
}

void BotWatcher::BackToAutomatic() {
    // Cleared before the director is asked, so ManualTarget already returns nullptr while it picks
    // its own target.
    _manual = false;
    _watched = {};
    if (auto* director = Director(); director && Watching())
        director->UpdateGameCameraTargetInternal();
}

void BotWatcher::ShowStatus() {
    engine::Object* pill = _pill.Get();
    if (!pill)
        return;
    const bool watching = Watching();
    engine::Object* shown = watching ? Cameras().CurrentCameraTarget.Get() : nullptr;
    // While watching with no target, the last name stays, so the pill does not flicker off between
    // two bots.
    if (const auto* character = shown ? shown->GetComponent<Character>() : nullptr)
        _shownName = character->Name();
    else if (!watching)
        _shownName.clear();
    pill->SetActive(!_shownName.empty());
    if (_shownName.empty())
        return;
    const auto bots = BotObjects();
    const core::UI::TextValues name{{"name", _shownName}};
    std::string status;
    if (shown && std::find(bots.begin(), bots.end(), shown) != bots.end()) {
        status = core::UI::TrCounted("Watch.Left", static_cast<long long>(bots.size()), name);
    } else {
        // The camera lingers a moment on a bot that fell before the next one is picked.
        const auto& places = Temp().Places;
        // The fallen bot is matched by name, and the player's own entry is skipped in case it
        // bears the same name.
        const auto place =
            std::find_if(places.begin(), places.end(), [this](const Data::PlaceData& recorded) {
                return !recorded.IsGod && recorded.Name == _shownName;
            });
        // Place counts from 0, so a stored 2 is shown as the ordinal of 3.
        status =
            place == places.end()
                ? core::UI::Tr("Watch.Out", name)
                : core::UI::Tr("Watch.Place", {{"name", _shownName},
                                               {"place", core::UI::TrOrdinal(place->Place + 1)}});
    }
    if (auto* text = pill->GetComponentInChildren<engine::ui::Text>(true))
        text->SetText(status);
}

}  // namespace vinto::game::match
