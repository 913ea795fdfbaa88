/*
 * Lets the player host a room or join one by a typed address, and shows how the attempt goes. Init
 * looks up the room subsystem and subscribes to its two events; a button press hands the attempt
 * to the room and greys out both buttons, after which the room's events decide what happens. A
 * roster change while the room waits for its match closes the window, and an ended room makes it
 * ready for another try. Destroy drops both subscriptions.
 */
#include "game/ui/friends_window.hpp"

#include <stdexcept>

#include "core/ui/ui_texts.hpp"
#include "engine/core/engine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "game/ui/friends_room.hpp"

namespace vinto::game::Ui {
namespace {

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    // Empty or blank text has no character to keep; without this return, substr would be given
    // npos and throw std::out_of_range.
    if (first == std::string::npos)
        return {};
    // Both ends are inclusive, hence the + 1: for "  ab " first is 2 and last is 3, so 2
    // characters are kept.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

engine::TemplatePtr FriendsWindow::GetTemplate(engine::Engine& engine) {
    return LoadTemplate(engine, "Prefabs/Windows/FriendsWindow");
}

void FriendsWindow::Init() {
    _room = GetEngine().FindSubsystem<FriendsRoom>();
    if (auto* button = FindElement<engine::ui::Button>("HostButton"))
        button->onClick.Subscribe([this] { OnHostButtonClick(); });
    if (auto* button = FindElement<engine::ui::Button>("JoinButton"))
        button->onClick.Subscribe([this] { OnJoinButtonClick(); });
    // With no room to call, the buttons stay greyed out and both ids stay 0, which Destroy takes
    // as not subscribed.
    if (!_room) {
        SetButtonsInteractable(false);
        return;
    }
    _rosterSubscription = _room->OnRosterChanged.Subscribe([this] { OnRosterChanged(); });
    _endedSubscription = _room->OnEnded.Subscribe([this](const std::string&) { OnEnded(); });
    SetButtonsInteractable(!_room->InRoom());
}

void FriendsWindow::OnDestroy() {
    Destroy();
}

void FriendsWindow::Destroy() {
    // Closed before the room took this game in: the attempt is called off, rather than left
    // running where no window shows it.
    if (_room && _room->InRoom() && !_room->Waiting())
        _room->Leave();
    if (_room && _rosterSubscription != 0)
        _room->OnRosterChanged.Unsubscribe(_rosterSubscription);
    if (_room && _endedSubscription != 0)
        _room->OnEnded.Unsubscribe(_endedSubscription);
    _rosterSubscription = 0;
    _endedSubscription = 0;
}

void FriendsWindow::OnHostButtonClick() {
    if (!_room || _room->InRoom())
        return;
    OnButtonClick();
    SetText("Message", "");
    try {
        _room->Host();
    } catch (const std::runtime_error& e) {
        SetText("Message", core::UI::Tr("Friends.HostFailed", {{"reason", e.what()}}));
        // The buttons are greyed out only at the end of a successful call, so after a failure the
        // player can press again at once.
        return;
    }
    if (const FriendsRoom::HostedRoom* hosted = _room->Hosted())
        SetText("HostInfo", JoinAddressesText(*hosted, "Friends.HostAddresses"));
    SetText("Message", core::UI::Tr("Friends.Connecting", {{"address", "127.0.0.1"}}));
    SetButtonsInteractable(false);
}

void FriendsWindow::OnJoinButtonClick() {
    if (!_room || _room->InRoom())
        return;
    OnButtonClick();
    auto* field = FindElement<engine::ui::InputField>("JoinField");
    // A template without the field counts as empty text, which Join then judges like any other
    // address.
    const std::string address = Trimmed(field ? field->GetText() : std::string());
    try {
        _room->Join(address);
    } catch (const std::invalid_argument& e) {
        SetText("Message",
                core::UI::Tr("Friends.BadAddress", {{"address", address}, {"reason", e.what()}}));
        return;
    }
    SetText("Message", core::UI::Tr("Friends.Connecting", {{"address", address}}));
    SetButtonsInteractable(false);
}

void FriendsWindow::OnRosterChanged() {
    // The roster also changes outside the waiting state, for example while still connecting, and
    // the window has to stay open then.
    if (!_room->Waiting())
        return;
    Close();  // in the room: the waiting window takes over from the menu (FriendsRoom)
}

void FriendsWindow::OnEnded() {
    // The warning window names what happened; this window is ready for another try.
    SetText("Message", "");
    SetText("HostInfo", core::UI::Tr("Friends.HostHint"));
    SetButtonsInteractable(true);
}

void FriendsWindow::SetButtonsInteractable(bool interactable) {
    for (const char* name : {"HostButton", "JoinButton"})
        if (auto* button = FindElement<engine::ui::Button>(name))
            button->interactable = interactable;
}

void FriendsWindow::SetText(const std::string& path, const std::string& text) {
    if (auto* label = FindElement<engine::ui::Text>(path))
        label->SetText(text);
}

}  // namespace vinto::game::Ui
