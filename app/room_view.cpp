#include "app/room_view.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/match_places.hpp"
#include "app/room_skin.hpp"
#include "app/scene_lookup.hpp"
#include "app/sent_drive.hpp"
#include "core/managers/game_manager.hpp"
#include "core/ui/ui_manager.hpp"
#include "core/utils/scene_object_utils.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/vehicle/vehicle_motor.hpp"
#include "game/level/bot_controller.hpp"
#include "game/level/cell.hpp"
#include "game/level/character.hpp"
#include "game/level/grid.hpp"
#include "game/level/level.hpp"
#include "game/level/user_controller.hpp"
#include "game/match/sample_scene_manager.hpp"
#include "game/net/client_session.hpp"
#include "game/ui/result_window.hpp"

namespace hexfall {
namespace {

namespace net = vinto::game::net;
using DefaultNamespace::SampleSceneManager;
using vinto::game::Level::Character;

constexpr double kStepSeconds = 0.02;
/// The other cars are drawn this many server steps in the past (100 ms): two snapshots back.
constexpr double kInterpolationSteps = 5.0;
constexpr std::size_t kStatesKept = 32;
/// The own car is moved this share of the way to the server's state at each snapshot...
constexpr float kEase = 0.3f;
/// ...and all the way when it is this far out (m): a collision the two machines saw apart.
constexpr float kSnapDistance = 2.0f;
/// The water's height (m): a character below it is out, once the server says so.
constexpr float kWaterLine = 0.0f;
/// Real seconds an autoplayed client's result stays up before it is pressed through.
constexpr double kResultShown = 1.0;

vinto::core::UI::UiManager* Windows() {
    auto* registry = vinto::core::Managers::GameManager::instance();
    return registry && registry->HasManager<vinto::core::UI::UiManager>()
               ? registry->GetManager<vinto::core::UI::UiManager>()
               : nullptr;
}

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

engine::Vec3 ToVec(const std::array<float, 3>& v) {
    return {v[0], v[1], v[2]};
}

engine::Quat ToQuat(const std::array<float, 4>& q) {
    return engine::Quat(q[3], q[0], q[1], q[2]);
}

}  // namespace

void RoomView::Start() {
    net::ClientSession* session = Session.Get();
    if (!session)
        return;
    _subscriptions = {
        session->OnMatchBegin.Subscribe([this](const net::MatchBegin& b) { OnMatchBegin(b); }),
        session->OnPhase.Subscribe([this](const net::Phase& p) { OnPhase(p); }),
        session->OnTilesCrumble.Subscribe([this](const net::TilesCrumble& c) { OnTiles(c); }),
        session->OnPlaceGiven.Subscribe([this](const net::PlaceGiven& p) { OnPlace(p); }),
        session->OnSnapshot.Subscribe([this](const net::Snapshot& s) { OnSnapshot(s); }),
        session->OnEnded.Subscribe([this](const std::string&) { BackToOwnGame(); }),
    };
    _loadSubscription = GetEngine().sceneLoaded.Subscribe([this](const std::string&) {
        if (_begin && !_built)
            _readyIn = 2;
    });
    if (!TraceFile.empty())
        _trace.open(TraceFile, std::ios::out | std::ios::trunc);
}

void RoomView::OnDestroy() {
    // The session may go first, on the way out: then its events are gone with it.
    if (net::ClientSession* session = Session.Get(); session && _subscriptions.size() == 6) {
        session->OnMatchBegin.Unsubscribe(_subscriptions.at(0));
        session->OnPhase.Unsubscribe(_subscriptions.at(1));
        session->OnTilesCrumble.Unsubscribe(_subscriptions.at(2));
        session->OnPlaceGiven.Unsubscribe(_subscriptions.at(3));
        session->OnSnapshot.Unsubscribe(_subscriptions.at(4));
        session->OnEnded.Unsubscribe(_subscriptions.at(5));
    }
    GetEngine().sceneLoaded.Unsubscribe(_loadSubscription);
}

// What the server says -------------------------------------------------------------------------

void RoomView::OnMatchBegin(const net::MatchBegin& begin) {
    SampleSceneManager* director = MatchPlaces::Director();
    if (!director)
        return;
    _begin = begin;
    _built = false;
    _playing = false;
    _seats.assign(begin.seats.size(), Seat{});
    _own = {};
    _crumbles.clear();
    _newestStep.reset();
    _clock = 0.0;  // the new match's steps count from its own start
    _resultAt.reset();
    // A result still open when the next match comes goes with the match it showed.
    if (auto* ui = Windows())
        ui->CloseWindow<vinto::game::Ui::ResultWindow>();
    // The arena is the server's: its seed, its level, and nobody seated but what it says.
    director->UserPlays = false;
    director->HoldForRoom = true;
    director->RoomSeed = begin.seed;
    director->RoomLevel = begin.level;
    _readyIn = -1;
    director->RestartSceneForce();
}

void RoomView::OnPhase(const net::Phase& phase) {
    if (phase.kind != net::Phase::Kind::Play || !_begin)
        return;
    _playing = true;
    if (_built)
        if (engine::Object* own =
                _seats.at(_begin->ownSeat == net::kNoSeat ? 0 : _begin->ownSeat).car.Get())
            if (auto* character = own->GetComponent<Character>())
                character->Moveable = _begin->ownSeat != net::kNoSeat;
    // The start floor goes at once when play begins, on every machine alike.
    if (auto* level = CurrentLevel(GetEngine()); level && _built && level->GridCount() > 0)
        level->GetGrid(0).StartDestroy(true);
}

void RoomView::OnTiles(const net::TilesCrumble& crumble) {
    _crumbles.insert(_crumbles.end(), crumble.tiles.begin(), crumble.tiles.end());
}

void RoomView::OnPlace(const net::PlaceGiven& place) {
    if (place.seat >= _seats.size() || !_begin)
        return;
    Seat& seat = _seats[place.seat];
    // Every place goes into this machine's list as the server gave it; the player's own counts
    // for their record, with the result window a match of their own would show.
    if (SampleSceneManager* director = MatchPlaces::Director()) {
        const bool own = place.seat == _begin->ownSeat;
        if (own)
            _resultAt = GetTime().realtimeSinceStartup;
        director->TakeRoomPlace(_begin->seats[place.seat].nickname, place.place,
                                static_cast<int>(_seats.size()), own, place.standing);
    }
    if (place.standing)
        return;
    // Out because the server says so: it goes from this screen now, not before.
    seat.out = true;
    if (engine::Object* car = seat.car.Get())
        GetEngine().Destroy(*car);
    seat.car = {};
}

void RoomView::OnSnapshot(const net::Snapshot& snapshot) {
    if (!_newestStep || snapshot.step > *_newestStep) {
        _newestStep = snapshot.step;
        _newestAt = GetTime().realtimeSinceStartup;
    }
    for (const net::CarState& car : snapshot.cars) {
        if (car.seat >= _seats.size())
            continue;
        Seat& seat = _seats[car.seat];
        // Unreliable: an older snapshot that comes late is only kept in its place.
        auto at = std::upper_bound(seat.steps.begin(), seat.steps.end(), snapshot.step);
        if (at != seat.steps.begin() && *(at - 1) == snapshot.step)
            continue;
        const auto index = at - seat.steps.begin();
        seat.steps.insert(at, snapshot.step);
        seat.states.insert(seat.states.begin() + index, car);
        while (seat.steps.size() > kStatesKept) {
            seat.steps.pop_front();
            seat.states.pop_front();
        }
    }
    CorrectOwn(snapshot);
}

void RoomView::BackToOwnGame() {
    // The room is over for this machine: the scene goes back to the player's own game, whose
    // record the room never touched.
    SampleSceneManager* director = MatchPlaces::Director();
    if (!_begin || !director)
        return;
    _begin.reset();
    _built = false;
    _seats.clear();
    director->UserPlays = true;
    director->HoldForRoom = false;
    director->RestartSceneForce();
}

// Building the arena ---------------------------------------------------------------------------

engine::Object* RoomView::SpawnSeat(std::size_t index, bool own) {
    engine::Engine& engine = GetEngine();
    const net::MatchSeat& seat = _begin->seats[index];
    engine::Object* object = nullptr;
    if (own && !Autoplay) {
        // The person drives their own car with the game's own controls.
        object = FindSceneObject(engine, "UserCharacter");
        if (object)
            if (engine::Object* joystick = FindSceneObject(engine, "GameMenu.HorizontalJoystick"))
                joystick->SetActive(true);
    } else if (engine::Object* bot = FindSceneObject(engine, "BotCharacter")) {
        object = &engine.Instantiate(*bot);
    }
    if (!object)
        return nullptr;
    object->GetTransform().SetPosition(ToVec(seat.start));
    auto* character = object->GetComponent<Character>();
    if (character) {
        character->SetName(seat.nickname);
        character->SetSkinResourceStaticData(RoomSkin(seat.skin));
        character->Moveable = false;
        character->CountsItselfOut = false;
    }
    auto* bot = object->GetComponent<vinto::game::Level::BotController>();
    auto* motor = object->GetComponent<engine::vehicle::VehicleMotor>();
    if (own) {
        auto* sent = object->AddComponent<SentDrive>();
        sent->Session = Session.Get();
        if (Autoplay && bot) {
            bot->Difficult = vinto::game::Level::BotDifficult::Hard;
            sent->Hands = bot;
        } else if (auto* user = object->GetComponent<vinto::game::Level::UserController>()) {
            sent->Hands = user;
        }
        if (motor)
            motor->SetDriver(sent);
        _own = sent;
    } else {
        // Drawn where the server had it, and nothing else: no bot, no motor, no physics.
        if (bot)
            bot->SetEnabled(false);
        if (motor)
            motor->SetEnabled(false);
        if (auto* body = object->GetComponent<engine::physics::Rigidbody>())
            body->SetIsKinematic(true);
    }
    object->SetActive(true);
    return object;
}

void RoomView::Build(SampleSceneManager& director) {
    (void)director;
    _built = true;
    const bool watching = _begin->ownSeat == net::kNoSeat;
    for (std::size_t seat = 0; seat < _seats.size(); ++seat)
        _seats[seat].car = SpawnSeat(seat, !watching && seat == _begin->ownSeat);
    _level = CurrentLevel(GetEngine());
    _tilesKept.clear();
    if (auto* level = _level.Get(); level && level->GridCount() > 0) {
        const auto tiles = level->GetGrid(0).Cells().size();
        if (tiles != _begin->tileCount)
            std::fprintf(stderr,
                         "hexfall: the arena built here has %zu start tiles, the server's %u\n",
                         tiles, static_cast<unsigned>(_begin->tileCount));
    }
}

void RoomView::KeepTilesForTheServer() {
    // Floors are built over the first seconds: each new tile is told, as it comes, that only
    // the server starts it crumbling here. A floor's tiles are only ever added at its end, so
    // each frame looks at the new ones alone.
    auto* level = _level.Get();
    if (!level)
        return;
    _tilesKept.resize(static_cast<std::size_t>(level->GridCount()), 0);
    for (int floor = 0; floor < level->GridCount(); ++floor) {
        const auto& tiles = level->GetGrid(floor).Cells();
        std::size_t& kept = _tilesKept[static_cast<std::size_t>(floor)];
        for (; kept < tiles.size(); ++kept)
            if (engine::Object* object = tiles[kept].Get())
                if (auto* cell = object->GetComponent<vinto::game::Level::Cell>())
                    cell->Destroyable = false;
    }
}

void RoomView::ApplyCrumbles() {
    auto* level = _level.Get();
    if (!level)
        return;
    std::erase_if(_crumbles, [&](const net::TileId& tile) {
        if (tile.floor >= level->GridCount())
            return false;  // not built here yet
        const auto& cells = level->GetGrid(tile.floor).Cells();
        if (tile.cell >= cells.size())
            return false;
        if (engine::Object* object = cells[tile.cell].Get())
            if (auto* cell = object->GetComponent<vinto::game::Level::Cell>())
                cell->StartDestroy(false);
        return true;
    });
}

// Every frame ----------------------------------------------------------------------------------

void RoomView::DrawOthers() {
    if (!_newestStep)
        return;
    // The server's clock runs on here between snapshots and is pulled gently towards theirs.
    const double target =
        *_newestStep + (GetTime().realtimeSinceStartup - _newestAt) / kStepSeconds;
    _clock += GetTime().unscaledDeltaTime / kStepSeconds;
    if (std::abs(target - _clock) > 25.0)
        _clock = target;
    else
        _clock += (target - _clock) * 0.05;
    const double shown = _clock - kInterpolationSteps;
    for (std::size_t index = 0; index < _seats.size(); ++index) {
        Seat& seat = _seats[index];
        engine::Object* car = seat.car.Get();
        if (!car || seat.steps.empty() || car == (_own ? &_own->GetGameObject() : nullptr))
            continue;
        std::size_t after = 0;
        while (after < seat.steps.size() && seat.steps[after] < shown)
            ++after;
        engine::Vec3 position;
        engine::Quat rotation;
        if (after == 0 || after == seat.steps.size()) {
            const auto& state = seat.states[after == 0 ? 0 : seat.states.size() - 1];
            position = ToVec(state.Position());
            rotation = ToQuat(state.Rotation());
        } else {
            const auto& a = seat.states[after - 1];
            const auto& b = seat.states[after];
            const double span = seat.steps[after] - seat.steps[after - 1];
            const float t =
                static_cast<float>(std::clamp((shown - seat.steps[after - 1]) / span, 0.0, 1.0));
            position = glm::mix(ToVec(a.Position()), ToVec(b.Position()), t);
            rotation = glm::slerp(ToQuat(a.Rotation()), ToQuat(b.Rotation()), t);
        }
        car->GetTransform().SetPosition(position);
        car->GetTransform().SetRotation(rotation);
    }
}

void RoomView::CorrectOwn(const net::Snapshot& snapshot) {
    SentDrive* own = _own.Get();
    if (!own || !_begin || _begin->ownSeat >= _seats.size())
        return;
    const auto found =
        std::find_if(snapshot.cars.begin(), snapshot.cars.end(),
                     [&](const net::CarState& car) { return car.seat == _begin->ownSeat; });
    engine::Vec3 then;
    if (found == snapshot.cars.end() || !own->PositionAfter(snapshot.ackedDrive, then))
        return;
    // Where the server had the car after that drive step, against where this machine had it.
    const engine::Vec3 error = ToVec(found->Position()) - then;
    const float distance = glm::length(error);
    if (distance < 0.01f)
        return;
    const float share = distance > kSnapDistance ? 1.0f : kEase;
    const engine::Vec3 move = error * share;
    engine::Object& car = own->GetGameObject();
    engine::Transform& transform = car.GetTransform();
    transform.SetPosition(transform.Position() + move);
    own->Shift(move);
    // The speed too, or the car would drift off the same way again.
    if (auto* body = car.GetComponent<engine::physics::Rigidbody>())
        body->SetVelocity(glm::mix(body->Velocity(), ToVec(found->Velocity()), share));
}

void RoomView::HoldOwnAboveWater() {
    // Only the server puts a car out. A prediction that went into the water (where a character
    // of one's own game is out) while the server's car did not is held at the server's newest
    // state rather than left to fall on: the server's word, its place or its car, follows.
    SentDrive* own = _own.Get();
    if (!own || _begin->ownSeat >= _seats.size())
        return;
    const Seat& seat = _seats[_begin->ownSeat];
    engine::Transform& transform = own->GetGameObject().GetTransform();
    if (seat.states.empty() || transform.Position().y > kWaterLine)
        return;
    const engine::Vec3 server = ToVec(seat.states.back().Position());
    own->Shift(server - transform.Position());
    transform.SetPosition(server);
    if (auto* body = own->GetGameObject().GetComponent<engine::physics::Rigidbody>())
        body->SetVelocity(ToVec(seat.states.back().Velocity()));
}

void RoomView::Trace() {
    if (!_trace.is_open() || !_begin)
        return;
    const SentDrive* own = _own.Get();
    char head[160];
    std::snprintf(head, sizeof head, "{\"wall\":%.4f,\"step\":%.2f,\"own\":%d,\"steer\":%.3f,",
                  WallSeconds(), _clock - kInterpolationSteps,
                  _begin->ownSeat == net::kNoSeat ? -1 : static_cast<int>(_begin->ownSeat),
                  own ? static_cast<double>(own->Last().steering) : 0.0);
    std::string line = head;
    const engine::Object* ownCar = own ? &own->GetGameObject() : nullptr;
    const double yaw = ownCar ? static_cast<double>(ownCar->GetTransform().EulerAngles().y) : 0.0;
    char part[96];
    std::snprintf(part, sizeof part, "\"ownYaw\":%.2f,\"cars\":[", yaw);
    line += part;
    bool first = true;
    for (std::size_t seat = 0; seat < _seats.size(); ++seat) {
        const engine::Object* car = _seats[seat].car.Get();
        if (!car)
            continue;
        const engine::Vec3 p = car->GetTransform().Position();
        std::snprintf(part, sizeof part, "%s[%zu,%.3f,%.3f,%.3f]", first ? "" : ",", seat,
                      static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z));
        line += part;
        first = false;
    }
    _trace << line << "]}\n";
    const double now = WallSeconds();
    if (const net::ClientSession* session = Session.Get(); session && now - _lastRtt >= 1.0) {
        _lastRtt = now;
        _trace << "{\"rtt\":" << session->RoundTripMs() << "}\n";
    }
}

void RoomView::PressOnWhenAutoplayed() {
    // Under --autoplay nobody reads the result: it is pressed through, as a match of one's own
    // is, and the room's next match is waited for.
    if (!Autoplay || !_resultAt || GetTime().realtimeSinceStartup - *_resultAt < kResultShown)
        return;
    auto* ui = Windows();
    if (!ui || !ui->HasWindow<vinto::game::Ui::ResultWindow>())
        return;
    if (GetEngine().GetSubsystem<engine::ui::UiSystem>().PressWayOn())
        _resultAt.reset();
}

void RoomView::LateUpdate() {
    if (!_begin)
        return;
    PressOnWhenAutoplayed();
    if (_readyIn > 0 && --_readyIn == 0)
        if (SampleSceneManager* director = MatchPlaces::Director())
            Build(*director);
    if (!_built)
        return;
    KeepTilesForTheServer();
    ApplyCrumbles();
    HoldOwnAboveWater();
    DrawOthers();
    Trace();
}

}  // namespace hexfall
