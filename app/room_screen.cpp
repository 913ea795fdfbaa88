#include "app/room_screen.hpp"

#include <algorithm>
#include <string>

#include "app/room_view.hpp"
#include "app/scene_lookup.hpp"
#include "core/utils/scene_object_utils.hpp"
#include "engine/camera/virtual_camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/ui/text.hpp"
#include "game/match/match_registry.hpp"
#include "game/match/sample_scene_camera_manager.hpp"
#include "game/ui/main_menu_window.hpp"
#include "game/ui/result_window.hpp"
#include "game/ui/start_window.hpp"
#include "game/ui/waiting_players_window.hpp"

namespace hexfall {
namespace {

namespace net = vinto::game::net;
using vinto::game::SampleSceneCameraManager;

}  // namespace

void RoomScreen::Start() {
    net::ClientSession* session = Session.Get();
    if (!session)
        return;
    _subscriptions = {
        session->OnMatchBegin.Subscribe([this](const net::MatchBegin& b) { OnMatchBegin(b); }),
        session->OnPhase.Subscribe([this](const net::Phase& p) { OnPhase(p); }),
        session->OnPlaceGiven.Subscribe([this](const net::PlaceGiven& p) { OnPlace(p); }),
        session->OnEnded.Subscribe([this](const std::string&) { _inMatch = false; }),
    };
}

void RoomScreen::OnDestroy() {
    // The session may go first, on the way out: then its events are gone with it.
    if (net::ClientSession* session = Session.Get(); session && _subscriptions.size() == 4) {
        session->OnMatchBegin.Unsubscribe(_subscriptions.at(0));
        session->OnPhase.Unsubscribe(_subscriptions.at(1));
        session->OnPlaceGiven.Unsubscribe(_subscriptions.at(2));
        session->OnEnded.Unsubscribe(_subscriptions.at(3));
    }
}

void RoomScreen::OnMatchBegin(const net::MatchBegin& begin) {
    CancelInvoke(&RoomScreen::FollowHighest);
    CancelInvoke(&RoomScreen::BackToWaiting);
    _out.assign(begin.seats.size(), false);
    _ownSeat = begin.ownSeat < begin.seats.size() ? begin.ownSeat : net::kNoSeat;
    _inMatch = true;
    _shown = false;
    _followedSeat = _out.size();
    _countdownDue = false;
}

void RoomScreen::OnPhase(const net::Phase& phase) {
    if (!_inMatch)
        return;
    // The countdown is shown from the server's word, while the arena may still be loading
    // here; a Play that comes before it could be shown leaves nothing to count down.
    _countdownDue = phase.kind == net::Phase::Kind::Countdown;
    _countdownAt = GetTime().realtimeSinceStartup;
}

void RoomScreen::OnPlace(const net::PlaceGiven& place) {
    if (_inMatch && place.place == 0)
        Invoke(&RoomScreen::BackToWaiting, kWaitAfterDecided);
    if (!_inMatch || place.standing || place.seat >= _out.size() || _out[place.seat])
        return;
    _out[place.seat] = true;
    if (!_shown)
        return;
    ShowInPlay();
    if (place.seat == _ownSeat) {
        // The person is out: they watch the others from further back.
        vinto::game::match::Cameras().ActivateObserverCamera();
        Invoke(&RoomScreen::FollowHighest, kRetargetDelay);
    } else if (place.seat == _followedSeat) {
        Invoke(&RoomScreen::FollowHighest, kRetargetDelay);
    }
}

void RoomScreen::ArenaBuilt() {
    _shown = true;
    ShowInPlay();
    auto& cameras = vinto::game::match::Cameras();
    cameras.ActivateGameCamera();
    // The arena was only just built: the camera starts at its car rather than swinging over
    // from wherever the menu had it.
    if (engine::Object* camera =
            FindSceneObject(GetEngine(), SampleSceneCameraManager::GAME_CAMERA))
        if (auto* virtualCamera = camera->GetComponent<engine::camera::VirtualCamera>())
            virtualCamera->PreviousStateIsValid = false;
    const RoomView* view = View.Get();
    if (engine::Object* own = view && !Watching() ? view->SeatCar(_ownSeat) : nullptr) {
        cameras.SetCameraTarget(own);
        _followedSeat = _ownSeat;
    } else {
        FollowHighest();
    }
}

void RoomScreen::ShowInPlay() const {
    const auto inPlay = std::count(_out.begin(), _out.end(), false);
    if (engine::Object* label = FindSceneObject(GetEngine(), "GameMenu.CharactersCount"))
        if (auto* text = label->GetComponent<engine::ui::Text>())
            text->SetText(std::to_string(inPlay));
}

void RoomScreen::FollowHighest() {
    const RoomView* view = View.Get();
    if (!view || !_shown)
        return;
    engine::Object* highest = nullptr;
    for (std::size_t seat = 0; seat < _out.size(); ++seat) {
        engine::Object* car = _out[seat] ? nullptr : view->SeatCar(seat);
        if (car &&
            (!highest || car->GetTransform().Position().y > highest->GetTransform().Position().y)) {
            highest = car;
            _followedSeat = seat;
        }
    }
    if (highest)
        vinto::game::match::Cameras().SetCameraTarget(highest);
}

void RoomScreen::BackToWaiting() {
    const net::ClientSession* session = Session.Get();
    if (!session || session->GetState() != net::ClientSession::State::Waiting)
        return;
    auto& windows = vinto::game::match::Windows();
    if (windows.HasWindow<vinto::game::Ui::MainMenuWindow>())
        return;
    // The player is still reading the match's result: the room waits for them behind it.
    if (windows.HasWindow<vinto::game::Ui::ResultWindow>()) {
        Invoke(&RoomScreen::BackToWaiting, kResultRecheck);
        return;
    }
    windows.OpenWindow<vinto::game::Ui::WaitingPlayersWindow>(-1);
}

void RoomScreen::LateUpdate() {
    const RoomView* view = View.Get();
    if (!_inMatch || !view || !view->Built())
        return;
    if (!_shown)
        ArenaBuilt();
    if (_countdownDue) {
        _countdownDue = false;
        // It runs from when the server counted down, not from when the arena was ready here.
        engine::Object* window =
            vinto::game::match::Windows().OpenWindow<vinto::game::Ui::StartWindow>(-1);
        if (auto* start = window ? window->GetComponent<vinto::game::Ui::StartWindow>() : nullptr)
            start->SkipAhead(GetTime().realtimeSinceStartup - _countdownAt);
    }
}

}  // namespace hexfall
