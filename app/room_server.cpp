/*
 * Runs a room's matches on a headless engine and reports them to the connected peers. Each frame
 * takes packets in through Service, ticks the engine and calls AfterTick, which moves the match
 * through Waiting, Gathering, Underway and Decided, then back to Waiting with a restarted scene. A
 * peer's drive steps go to the RemoteDrive on its seat's character, and HandWheels decides whether
 * that or the bot steers. Match events leave as reliable messages, car states as unreliable
 * snapshots. The seat number ties it together: _room gives a person's seat, _seatStates the peer
 * and pilot of each seat.
 */
#include "app/room_server.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>

#include "app/game_app.hpp"
#include "app/match_places.hpp"
#include "app/options.hpp"
#include "app/quit_signals.hpp"
#include "app/room_lines.hpp"
#include "app/room_skin.hpp"
#include "app/scene_lookup.hpp"
#include "app/wall_clock_loop.hpp"
#include "core/data/static/resource_static_data.hpp"
#include "core/managers/game_manager.hpp"
#include "core/managers/privacy_manager.hpp"
#include "core/utils/scene_object_utils.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/vehicle/vehicle_motor.hpp"
#include "game/economy/game_dynamic_data_container.hpp"
#include "game/level/bot_controller.hpp"
#include "game/level/cell.hpp"
#include "game/level/character.hpp"
#include "game/level/grid.hpp"
#include "game/level/level.hpp"
#include "game/match/match_rules.hpp"
#include "game/match/replay_file.hpp"
#include "game/match/sample_scene_manager.hpp"
#include "game/net/match_start.hpp"
#include "game/net/remote_drive.hpp"

namespace hexfall {
namespace {

namespace net = vinto::game::net;
using DefaultNamespace::SampleSceneManager;
using vinto::game::Level::BotController;
using vinto::game::Level::Character;

// Channel numbers. RunServer opens two channels, so both must stay below 2.
constexpr std::uint8_t kReliable = 0;
constexpr std::uint8_t kUnreliable = 1;
constexpr int kFramesPerSnapshot = 3;  // 60 frames a second: twenty snapshots
constexpr double kHelloWithin = 5.0;   // real seconds a new peer has to say who it is
// Also given to peers that never sent a hello, not just to those the room turned down.
constexpr std::uint32_t kRefusedCode = 1;
constexpr std::uint32_t kClosingCode = 2;

vinto::core::Managers::GameManager& Registry() {
    return *vinto::core::Managers::GameManager::instance();
}

// Never answers Person: a missing bot or an unlisted difficulty counts as an easy bot, and
// AdoptSeats sets Person itself.
net::Pilot PilotOf(const BotController* bot) {
    if (!bot)
        return net::Pilot::EasyBot;
    switch (bot->Difficult) {
        case vinto::game::Level::BotDifficult::Easy:
            return net::Pilot::EasyBot;
        case vinto::game::Level::BotDifficult::Normal:
            return net::Pilot::NormalBot;
        case vinto::game::Level::BotDifficult::Hard:
            return net::Pilot::HardBot;
    }
    return net::Pilot::EasyBot;
}

// Processor time of the whole process, so it is useful only as the difference between two calls,
// as BeginPlay and OnPlace take it.
double CpuSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// One draw fills the upper 32 bits; a second draw and the steady clock are mixed in by XOR, so the
// seed does not rest on the random device alone.
std::uint64_t NewSeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device() ^
           static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace

// The engine and the host are used for the server's whole life, the engine even in the destructor,
// so both must outlive it.
RoomServer::RoomServer(engine::Engine& engine, engine::net::NetHost& host,
                       RoomServerSettings settings)
    : _engine(engine),
      _host(host),
      _settings(std::move(settings)),
      _room(vinto::game::match::kReplayBuild, _settings.hostToken) {
    // AfterTick counts this down and starts no match before it reaches 0, which gives a newly
    // loaded scene time to set itself up.
    _loadSubscription = engine.sceneLoaded.Subscribe([this](const std::string&) { _readyIn = 2; });
}

// Ends the subscriptions whose callbacks hold `this`. The place and play ids belong to the
// director hooked last.
RoomServer::~RoomServer() {
    _engine.sceneLoaded.Unsubscribe(_loadSubscription);
    if (_director) {
        _director->Rules().OnPlace.Unsubscribe(_placeSubscription);
        _director->Rules().OnPlayBegan.Unsubscribe(_playSubscription);
    }
}

// Real seconds on a clock that never steps back. The starting point means nothing, so only
// differences count: the hello deadline, the wait for a start and the hold after a decided match.
double RoomServer::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Fixed steps since BeginPlay, the time scale of the messages sent during a match: with 1000
// stored at the beginning and 1250 now, the step is 250.
std::uint32_t RoomServer::Step() const {
    return static_cast<std::uint32_t>(_engine.GetTime().fixedStepCount - _stepAtBegin);
}

// The network ---------------------------------------------------------------------------------

void RoomServer::Service(std::uint32_t waitMs) {
    for (const engine::net::NetEvent& event : _host.Service(waitMs)) {
        switch (event.kind) {
            case engine::net::NetEvent::Kind::Connected:
                // Creates the peer's entry. OnReceived ignores packets from an id that has none.
                _peers[event.peer].connectedAt = Now();
                break;
            case engine::net::NetEvent::Kind::Received:
                OnReceived(event.peer, event.data);
                break;
            case engine::net::NetEvent::Kind::Disconnected:
                OnDisconnected(event.peer);
                break;
        }
    }
    // A peer that connects and says nothing holds a slot for nobody.
    const double now = Now();
    // Both passes test the same `now`, so exactly the peers disconnected here are erased below.
    // Erasing inside this loop would invalidate its iterator. These peers never joined, so the
    // room has nobody to remove.
    for (const auto& [id, peer] : _peers)
        if (!peer.joined && !peer.refused && now - peer.connectedAt > kHelloWithin)
            _host.DisconnectNow(id, kRefusedCode);
    std::erase_if(_peers, [&](const auto& entry) {
        return !entry.second.joined && !entry.second.refused &&
               now - entry.second.connectedAt > kHelloWithin;
    });
}

// Takes a peer through its stages: unknown or refused peers are ignored, a new one must be
// admitted by the room, and a joined one may send drive steps and start requests.
void RoomServer::OnReceived(engine::net::PeerId id, const std::vector<std::uint8_t>& data) {
    const auto found = _peers.find(id);
    if (found == _peers.end())
        return;
    Peer& peer = found->second;
    // A refused peer keeps its entry until its disconnect is reported; what it sends meanwhile is
    // not answered.
    if (peer.refused)
        return;
    if (!peer.joined) {
        // The first packet is the hello; the room answers it, refusal or welcome.
        const net::Message answer = _room.Join(id, data);
        // Sent before the disconnect is requested, so that a refused peer can learn the reason.
        SendTo(id, answer);
        if (std::holds_alternative<net::Refused>(answer)) {
            peer.refused = true;
            _host.Disconnect(id, kRefusedCode);
            return;
        }
        peer.joined = true;
        // Only the first person to join sets this, so later arrivals do not prolong the wait for
        // the start. OnDisconnected clears it when the room is empty.
        if (!_firstCameAt)
            _firstCameAt = Now();
        SendRoster();
        return;
    }
    // The guard belongs to the peer, so one peer's traffic does not count against another's. A
    // rejected packet is counted and dropped, but the peer stays connected.
    const auto message = peer.guard.Admit(data, Now());
    if (!message) {
        ++_dropped;
        return;
    }
    if (const auto* step = std::get_if<net::DriveStep>(&*message)) {
        // A peer steers its own seat and nothing else.
        const net::Room::Person* person = _room.Find(id);
        // A person without a seat has a negative seat number and nothing to steer.
        if (!person || person->seat < 0 || !_director)
            return;
        // The RemoteDrive exists only once AdoptSeats has handled the seat; steps that come
        // earlier are dropped.
        if (Character* character = _director->SeatCharacter(person->seat))
            if (auto* remote = character->GetGameObject().GetComponent<net::RemoteDrive>())
                remote->Push(*step);
        return;
    }
    // The request stays set until StartMatch clears it, so it is not lost when it arrives before
    // the scene is ready.
    if (std::holds_alternative<net::StartRequest>(*message) && _room.MayStart(id))
        _startAsked = true;
}

void RoomServer::OnDisconnected(engine::net::PeerId id) {
    // Read before Leave takes the person out. A peer that never joined was on no roster, so its
    // going needs no new one.
    const bool joined = _room.Find(id) != nullptr;
    _room.Leave(id);
    _peers.erase(id);
    // Their seat, if any, is the bot's from now on (HandWheels).
    for (std::size_t seat = 0; seat < _seatStates.size(); ++seat) {
        // An empty optional differs from every id, so seats without a person are skipped as well.
        if (_seatStates[seat].person != id)
            continue;
        _seatStates[seat].person.reset();
        // HandWheels runs only in these two stages; in any other no bot takes the wheel and the
        // line below would be untrue.
        if (_stage != Stage::Gathering && _stage != Stage::Underway)
            continue;
        const Character* character =
            _director ? _director->SeatCharacter(static_cast<int>(seat)) : nullptr;
        std::printf("Seat %zu (%s): the person left; its bot drives from now on\n", seat + 1,
                    character ? character->Name().c_str() : "gone");
        std::fflush(stdout);
    }
    // The next person to join starts the waiting time afresh.
    if (_room.People().empty())
        _firstCameAt.reset();
    if (joined)
        SendRoster();
}

// The delivery also picks the channel, which keeps snapshots apart from the reliable messages.
void RoomServer::SendTo(engine::net::PeerId peer, const net::Message& message,
                        engine::net::Delivery delivery) {
    const auto bytes = net::Encode(message);
    _host.Send(peer, delivery == engine::net::Delivery::Reliable ? kReliable : kUnreliable, bytes,
               delivery);
}

// Reaches only people with a seat. All of them get the same bytes, so the message is encoded once;
// one that differs per person has to go through SendTo.
void RoomServer::SendToMatch(const net::Message& message) {
    const auto bytes = net::Encode(message);
    for (const net::Room::Person& person : _room.People())
        if (person.seat >= 0)
            _host.Send(person.peer, kReliable, bytes, engine::net::Delivery::Reliable);
}

// Goes to everybody in the room, seated or not. Until a director is hooked the number of places is
// unknown and the upper limit stands in. The floor of 1 also keeps a negative count from turning
// into a huge size in the cast.
void RoomServer::SendRoster() {
    const std::size_t size =
        _director ? static_cast<std::size_t>(std::max(1, _director->Rules().Places()))
                  : net::kMaxSeats;
    const auto bytes = net::Encode(_room.MakeRoster(size));
    for (const net::Room::Person& person : _room.People())
        _host.Send(person.peer, kReliable, bytes, engine::net::Delivery::Reliable);
}

// Asks every peer to disconnect, then gives them a bounded time to go, so a peer that no longer
// answers cannot hold up the exit.
void RoomServer::Close() {
    // Everybody is told the room closed, rather than left to find the server gone by silence.
    for (const auto& [id, peer] : _peers)
        _host.Disconnect(id, kClosingCode);
    // The network moves only while it is serviced, so the wait pumps it in turns of up to 10 ms.
    // It ends as soon as no peer is left, or after about 300 ms. The events are discarded, since
    // the room takes no further part.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (_host.PeerCount() > 0 && std::chrono::steady_clock::now() < until)
        (void)_host.Service(10);
    _host.Flush();
}

// The match -----------------------------------------------------------------------------------

void RoomServer::HookDirector(SampleSceneManager& director) {
    // AfterTick calls this when it meets a director it has not hooked yet, so the settings and
    // subscriptions below are made again for a new one.
    _director = &director;
    // Set before the director's first Init, which follows this frame.
    director.UserPlays = false;
    director.HoldForRoom = true;
    director.RoomSeed = NewSeed();
    _placeSubscription =
        director.Rules().OnPlace.Subscribe([this](const vinto::game::match::MatchPlace& place) {
            OnPlace(place.seat, place.place, place.standing, place.time);
        });
    // Play is announced when the rules say so, not by a timer here. It carries the match's step,
    // the same scale as the snapshots.
    _playSubscription = director.Rules().OnPlayBegan.Subscribe([this](double) {
        SendToMatch(net::Phase{net::Phase::Kind::Play, Step()});
    });
    // AfterTick lowers this to 1 in the same call and to 0 in the next, so the earliest start is
    // one tick after hooking.
    _readyIn = 2;
}

// Gathers what the start rule needs: whether a host token is set, how many people are here,
// whether a start was asked for and how long the first of them has waited.
bool RoomServer::ShouldStart(double now) const {
    const net::MatchStartRule rule{!_settings.hostToken.empty(), _settings.players,
                                   _settings.startAfter};
    // Stays empty while nobody is here, which the rule can tell apart from a wait of 0 seconds.
    std::optional<double> waited;
    if (_firstCameAt)
        waited = now - *_firstCameAt;
    return net::MatchStartsNow(rule, _room.People().size(), _startAsked, waited);
}

// Fixes who sits where for this match and opens the gathering. The seats are copied from the room
// after BeginMatch, and OnDisconnected later empties the copies one by one.
void RoomServer::StartMatch(SampleSceneManager& director) {
    _room.BeginMatch();
    _startAsked = false;
    // Fresh states also drop the pilots and adopted marks of the match before.
    _seatStates.assign(static_cast<std::size_t>(std::max(1, director.Rules().Places())),
                       SeatState{});
    for (const net::Room::Person& person : _room.People())
        if (person.seat >= 0 && person.seat < static_cast<int>(_seatStates.size()))
            _seatStates[static_cast<std::size_t>(person.seat)].person = person.peer;
    // Tiles are remembered by floor and index, so entries left from the last match would keep the
    // same tiles of this one from being reported.
    _crumbling.clear();
    _stage = Stage::Gathering;
    director.BeginGathering();
}

// Runs on every frame of the gathering, since characters may take their seats over several frames,
// and handles each seat once. It turns a person's seat from a bot's into theirs: name, skin and
// driver.
void RoomServer::AdoptSeats(SampleSceneManager& director) {
    // The smaller of the two counts keeps the index inside _seatStates.
    const int seated = std::min(director.Rules().Seated(), static_cast<int>(_seatStates.size()));
    for (int seat = 0; seat < seated; ++seat) {
        SeatState& state = _seatStates[static_cast<std::size_t>(seat)];
        Character* character = director.SeatCharacter(seat);
        if (state.adopted || !character)
            continue;
        // Marked before the check for a person, so a bot's seat is settled too and not looked at
        // again.
        state.adopted = true;
        engine::Object& object = character->GetGameObject();
        // Read for a person's seat as well: if the person is no longer in the room, the seat keeps
        // its bot's difficulty.
        state.pilot = PilotOf(object.GetComponent<BotController>());
        const net::Room::Person* person = state.person ? _room.Find(*state.person) : nullptr;
        if (!person)
            continue;
        state.pilot = net::Pilot::Person;
        // Without a nickname the character keeps the name it was given.
        if (!person->nickname.empty())
            character->SetName(person->nickname);
        character->SetSkinResourceStaticData(RoomSkin(person->skin));
        // The BotController is not removed, because HandWheels returns the wheel to it when the
        // person leaves or falls silent.
        auto* remote = object.AddComponent<net::RemoteDrive>();
        if (auto* motor = object.GetComponent<engine::vehicle::VehicleMotor>())
            motor->SetDriver(remote);
    }
}

// Compares, on each frame, the driver every person's car should have with the one it has. This
// covers both directions, so neither a disconnect nor a returning person needs to touch the motor
// elsewhere.
void RoomServer::HandWheels(SampleSceneManager& director) {
    for (std::size_t seat = 0; seat < _seatStates.size(); ++seat) {
        Character* character = director.SeatCharacter(static_cast<int>(seat));
        if (!character)
            continue;
        engine::Object& object = character->GetGameObject();
        auto* remote = object.GetComponent<net::RemoteDrive>();
        auto* motor = object.GetComponent<engine::vehicle::VehicleMotor>();
        // A seat without a RemoteDrive was never adopted for a person, so its driver is left
        // alone.
        if (!remote || !motor)
            continue;
        // Gone or silent: the character's own bot drives, from this step until steps come again.
        const bool person = _seatStates[seat].person.has_value() && !remote->Stalled();
        // The cast gives the conditional a common type; pointers to the two unrelated driver
        // classes would not convert to each other.
        engine::vehicle::DriveSource* want =
            person ? static_cast<engine::vehicle::DriveSource*>(remote)
                   : object.GetComponent<BotController>();
        if (motor->Driver() != want)
            motor->SetDriver(want);
    }
}

// Tells each person what the match looks like at its start and takes the readings from which its
// cost is worked out. It must run after the seating has closed, as it lists every seat's name,
// skin and position.
void RoomServer::BeginPlay(SampleSceneManager& director) {
    // Comes first because Step() counts from here.
    _stepAtBegin = _engine.GetTime().fixedStepCount;
    _begin = net::MatchBegin{};
    // _played counts the decided matches, so the first match is number 1.
    _begin.match = static_cast<std::uint32_t>(_played + 1);
    _begin.seed = director.MatchSeed();
    // Limited to what 16 bits hold; a plain cast would wrap 65536 round to 0.
    _begin.level = static_cast<std::uint16_t>(std::clamp(
        Registry().GetManager<vinto::game::GameDynamicDataContainer>()->God().CurrentLevelIndex(),
        0, 65535));
    // Counts the cells of the first floor only. Without a level or a floor the field keeps its
    // default.
    if (const auto* level = CurrentLevel(_engine); level && level->GridCount() > 0)
        _begin.tileCount = static_cast<std::uint16_t>(level->GetGrid(0).Cells().size());
    for (std::size_t seat = 0; seat < _seatStates.size(); ++seat) {
        // A seat is added even when its character is gone: ownSeat and the place messages use the
        // seat number as an index into this list, and a gap would shift all later seats.
        net::MatchSeat out;
        out.pilot = _seatStates[seat].pilot;
        if (const Character* character = director.SeatCharacter(static_cast<int>(seat))) {
            out.nickname = character->Name();
            if (const auto* skin = character->SkinResourceStaticData())
                out.skin = skin->Ident;
            const engine::Vec3 p = character->GetGameObject().GetTransform().Position();
            out.start = {p.x, p.y, p.z};
        }
        _begin.seats.push_back(std::move(out));
    }
    for (const net::Room::Person& person : _room.People()) {
        if (person.seat < 0)
            continue;
        // Only ownSeat differs between the copies. _begin itself is kept for the place lines that
        // OnPlace prints.
        net::MatchBegin own = _begin;
        own.ownSeat = static_cast<std::uint8_t>(person.seat);
        SendTo(person.peer, own);
    }
    // Has to follow MatchBegin: RoomScreen ignores a phase that arrives while it is in no match.
    SendToMatch(net::Phase{net::Phase::Kind::Countdown, 0});
    std::printf("%s\n", RoomMatchLine(_begin).c_str());
    std::fflush(stdout);
    // Starting values of running totals; OnPlace subtracts them when the match is decided.
    _cpuAtBegin = CpuSeconds();
    _inAtBegin = _host.BytesReceived();
    _outAtBegin = _host.BytesSent();
    // Engine time, not Now(), so the cost is measured per second of the match as simulated.
    _countdownAt = _engine.GetTime().time;
}

// Scans every floor for tiles that have begun to crumble and reports each once per match, in
// messages of limited size.
void RoomServer::SendCrumbling() {
    const auto* level = CurrentLevel(_engine);
    if (!level)
        return;
    net::TilesCrumble crumble;
    crumble.step = Step();
    // Sends what has been collected and empties the list but keeps the step. An empty list sends
    // nothing, so a frame without new tiles costs no message.
    const auto flush = [&] {
        if (!crumble.tiles.empty())
            SendToMatch(crumble);
        crumble.tiles.clear();
    };
    for (int floor = 0; floor < level->GridCount(); ++floor) {
        const auto& cells = level->GetGrid(floor).Cells();
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const engine::Object* tile = cells[i].Get();
            const auto* cell = tile ? tile->GetComponent<vinto::game::Level::Cell>() : nullptr;
            // The order matters: insert runs only for a tile that is crumbling, and its `second`
            // is false when that tile was reported before. A tile that no longer exists has no
            // cell and is passed over.
            if (!cell || !cell->IsDestroying() ||
                !_crumbling.insert({floor, static_cast<int>(i)}).second)
                continue;
            crumble.tiles.push_back(
                {static_cast<std::uint8_t>(floor), static_cast<std::uint16_t>(i)});
            // A full message leaves at once and the next one starts empty: one tile more than
            // twice the limit makes three messages, all with the same step.
            if (crumble.tiles.size() >= net::kMaxTilesPerMessage)
                flush();
        }
    }
    // Sends the remainder that did not fill a message.
    flush();
}

// Collects the state of every car once, then sends it to each seated person with their own
// acknowledgement.
void RoomServer::SendSnapshot(SampleSceneManager& director) {
    net::Snapshot snapshot;
    snapshot.step = Step();
    for (std::size_t seat = 0; seat < _seatStates.size(); ++seat) {
        Character* character = director.SeatCharacter(static_cast<int>(seat));
        // Seats without a character are left out, so a car is known by the seat number it carries,
        // not by its position in the list.
        if (!character)
            continue;
        engine::Object& object = character->GetGameObject();
        const engine::Transform& transform = object.GetTransform();
        const engine::Vec3 p = transform.Position();
        const engine::Quat q = transform.Rotation();
        engine::Vec3 v{0.0f};
        if (const auto* body = object.GetComponent<engine::physics::Rigidbody>())
            v = body->Velocity();
        std::uint8_t flags = 0;
        if (director.Rules().InPlay(static_cast<int>(seat)))
            flags |= net::CarState::kInPlay;
        const auto* motor = object.GetComponent<engine::vehicle::VehicleMotor>();
        if (motor && motor->IsGrounded())
            flags |= net::CarState::kGrounded;
        const auto* remote = object.GetComponent<net::RemoteDrive>();
        // Set only for a seat that has a RemoteDrive, so it marks a bot standing in for a person;
        // an ordinary bot's car does not carry it.
        if (remote && motor && motor->Driver() != remote)
            flags |= net::CarState::kBotAtWheel;
        snapshot.cars.push_back(net::CarState::From(static_cast<std::uint8_t>(seat), flags,
                                                    {p.x, p.y, p.z}, {q.x, q.y, q.z, q.w},
                                                    {v.x, v.y, v.z}));
    }
    for (const net::Room::Person& person : _room.People()) {
        if (person.seat < 0)
            continue;
        // Reset for each person, or someone without any steps yet would get the number of the
        // person before them.
        snapshot.ackedDrive = 0;
        if (Character* character = director.SeatCharacter(person.seat))
            if (const auto* remote = character->GetGameObject().GetComponent<net::RemoteDrive>())
                if (remote->Last())
                    snapshot.ackedDrive = remote->Last()->step;
        // A lost snapshot is not sent again; the next one, three frames later, carries the newer
        // state.
        SendTo(person.peer, snapshot, engine::net::Delivery::Unreliable);
    }
}

// Passes a place on to the match's people and prints it. The winning place also closes the
// accounts and ends the Underway stage.
void RoomServer::OnPlace(int seat, int place, bool standing, double time) {
    // Once a match is decided its stage changes, so places given afterwards are neither sent nor
    // added to the cost.
    if (_stage != Stage::Underway)
        return;
    net::PlaceGiven given;
    given.seat = static_cast<std::uint8_t>(std::clamp(seat, 0, 255));
    given.place = static_cast<std::uint8_t>(std::clamp(place, 0, 255));
    given.standing = standing;
    // Negative times become 0 and the rest is rounded, not cut: 12.3456 s is sent as 12346 ms.
    given.timeMs = static_cast<std::uint32_t>(std::lround(std::max(0.0, time) * 1000.0));
    SendToMatch(given);
    std::printf("%s\n", RoomPlaceLine(_begin, given).c_str());
    std::fflush(stdout);
    // Places count from 0, so 0 is the first place and decides the match.
    if (place != 0)
        return;
    // Traffic is shared out among the people present now: 4000 bytes with four people add 1000. At
    // least 1 is assumed, since everybody may have left before the end.
    const double people = static_cast<double>(std::max<std::size_t>(1, _room.People().size()));
    _cost.matchSeconds += _engine.GetTime().time - _countdownAt;
    _cost.cpuSeconds += CpuSeconds() - _cpuAtBegin;
    _cost.bytesIn += static_cast<double>(_host.BytesReceived() - _inAtBegin) / people;
    _cost.bytesOut += static_cast<double>(_host.BytesSent() - _outAtBegin) / people;
    ++_played;
    _stage = Stage::Decided;
    _decidedAt = Now();
}

// Advances the match by one frame. Must be called after each engine tick, as it reads the state
// which that tick produced.
void RoomServer::AfterTick() {
    SampleSceneManager* director = MatchPlaces::Director();
    if (!director)
        return;
    if (director != _director)
        HookDirector(*director);
    if (_readyIn > 0)
        --_readyIn;
    const double now = Now();
    switch (_stage) {
        case Stage::Waiting:
            // Exactly 0 means ready. The value -1, set after a decided match, is not counted down
            // and so holds the start back.
            if (_readyIn == 0 && ShouldStart(now))
                StartMatch(*director);
            break;
        case Stage::Gathering:
            // Adoption goes first, so that HandWheels finds the RemoteDrive of a seat taken in
            // this frame, and BeginPlay the final names and pilots.
            AdoptSeats(*director);
            HandWheels(*director);
            if (director->SeatingClosed()) {
                _stage = Stage::Underway;
                BeginPlay(*director);
            }
            break;
        case Stage::Underway:
            HandWheels(*director);
            // Runs on every frame, not at the snapshot rate, and uses reliable messages, because a
            // tile is reported only once.
            SendCrumbling();
            if (++_frame % kFramesPerSnapshot == 0)
                SendSnapshot(*director);
            break;
        case Stage::Decided:
            // Snapshots continue after the decision, so the cars keep moving on the clients'
            // screens while the result is held.
            if (++_frame % kFramesPerSnapshot == 0)
                SendSnapshot(*director);
            // After the last match the stage stays here and no further scene is loaded; the loop
            // in RunServer sees Done() and stops.
            if (now - _decidedAt < _settings.winnerHold || Done())
                break;
            _room.EndMatch();
            _seatStates.clear();
            _stage = Stage::Waiting;
            director->RoomSeed = NewSeed();
            // Set before the restart, so that a load reported during that call is not overwritten.
            _readyIn = -1;  // until the next scene has loaded
            director->RestartSceneForce();
            SendRoster();
            break;
    }
}

// The process ---------------------------------------------------------------------------------

int RunServer(const Options& options) {
    const engine::LogLevel logLevel = engine::log::MinimumLevel();
    if (!options.verbose)
        engine::log::SetMinimumLevel(engine::LogLevel::Warning);
    engine::net::HostSettings settings;
    settings.port = options.port;
    settings.maxPeers = net::kMaxSeats + 4;  // room to tell a few more that the room is full
    settings.channels = 2;
    settings.maxPacketBytes = net::kMaxPacketBytes;
    settings.peersPerAddress = net::kMaxSeats + 4;  // a LAN party behind one address
    // A person whose machine vanished is let go within seconds; their bot drives long before.
    settings.peerTimeoutMs = 4000;
    std::string why;
    // Listening comes before the engine boots, so a port that cannot be opened ends the run
    // without loading the game.
    const auto host = engine::net::NetHost::Listen(settings, why);
    if (!host) {
        std::fprintf(stderr, "hexfall: --server: %s\n", why.c_str());
        return 1;
    }
    // Flushed at once, so that a program reading this output through a pipe learns the port while
    // the server runs.
    std::printf("hexfall server: listening on port %u\n", static_cast<unsigned>(host->Port()));
    std::fflush(stdout);

    RoomServerSettings room;
    room.players = options.players;
    room.matches = options.matches;
    // The variable is read only when the option asks for it. ShouldStart looks only at whether the
    // token is empty; the room receives the token itself.
    if (options.hostTokenEnv)
        if (const char* token = std::getenv("HEXFALL_HOST_TOKEN"))
            room.hostToken = token;
    Options headless = options;
    headless.headless = true;
    const std::unique_ptr<engine::Engine> engine = BootGame(headless);
    // Nothing is sent to the game's services from a room, so there is no consent to ask for.
    if (auto* registry = vinto::core::Managers::GameManager::instance();
        registry && registry->HasManager<vinto::core::Managers::Privacy::PrivacyManager>())
        registry->GetManager<vinto::core::Managers::Privacy::PrivacyManager>()->AsksForConsent =
            false;
    // Declared after the engine and the host, so it is destroyed before them and can still
    // unsubscribe.
    RoomServer server(*engine, *host, room);

    // The room runs on the wall clock: a frame every 1/60 s, the network serviced in between.
    RunOnWallClock(
        kHeadlessFrameDelta,
        [&] {
            // Checked before any work, so no further frame runs once the matches are played or a
            // quit signal has come.
            if (server.Done() || QuitSignalled())
                return false;
            // Packets are taken in before the tick, so that drive steps already here count in it.
            // AfterTick then reports the result.
            server.Service(0);
            engine->Tick(kHeadlessFrameDelta);
            server.AfterTick();
            return true;
        },
        [&](std::uint32_t ms) { server.Service(ms); });
    const RoomCost& cost = server.Cost();
    // Without a decided match the total is 0, and this tiny floor keeps the divisions below
    // finite. As an example, 3 CPU seconds over 120 match seconds print as 25.00 CPU ms per match
    // second.
    const double seconds = std::max(cost.matchSeconds, 1e-9);
    std::printf(
        "room: %.1f match s, %.2f CPU s, %.2f CPU ms per match s, in %.0f B/s, out %.0f "
        "B/s per client\n",
        cost.matchSeconds, cost.cpuSeconds, cost.cpuSeconds * 1000.0 / seconds,
        cost.bytesIn / seconds, cost.bytesOut / seconds);
    if (server.Dropped() > 0)
        std::printf(
            "dropped: %llu packets of peers (garbage, oversized, too frequent or "
            "replayed)\n",
            static_cast<unsigned long long>(server.Dropped()));
    std::fflush(stdout);
    // Comes after the loop has ended, as Close services the host itself and discards the events.
    server.Close();
    engine->NotifyQuit();
    engine::log::SetMinimumLevel(logLevel);
    return 0;
}

}  // namespace hexfall
