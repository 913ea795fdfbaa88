/*
 * Drives the window shown before a match, in two modes. Init looks for a FriendsRoom that is in a
 * room; without one the window stays as its template made it and _room stays null. With one it
 * enlarges the panel and subscribes to the roster and the play button. From then on ShowRoom
 * redraws the elements on each roster change, until the room stops waiting and the window closes
 * itself.
 */
#include "game/ui/waiting_players_window.hpp"

#include <string>
#include <vector>

#include "core/ui/ui_texts.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/ui/friends_room.hpp"

namespace vinto::game::Ui {
namespace {

// The panel's size with the room shown: room for the roster below the title.
constexpr float kRoomPanelWidth = 520.0f;
constexpr float kRoomPanelHeight = 860.0f;

}  // namespace

engine::TemplatePtr WaitingPlayersWindow::GetTemplate(engine::Engine& engine) {
    return LoadTemplate(engine, "Prefabs/Windows/WaitingPlayersWindow");
}

void WaitingPlayersWindow::Init() {
    auto* room = GetEngine().FindSubsystem<FriendsRoom>();
    if (!room || !room->InRoom())
        return;  // bots gathering for a match of one's own
    // Set before the subscriptions, because ShowRoom and OnPlayButtonClick use _room without a
    // null check.
    _room = room;
    if (auto* panel = FindElement<engine::ui::RectTransform>("Panel"))
        panel->sizeDelta = {kRoomPanelWidth, kRoomPanelHeight};
    if (auto* button = FindElement<engine::ui::Button>("PlayButton"))
        button->onClick.Subscribe([this] { OnPlayButtonClick(); });
    _rosterSubscription = _room->OnRosterChanged.Subscribe([this] { ShowRoom(); });
    SetElementActive("Room", true);
    // Draws the roster as it stands now, without waiting for a first change.
    ShowRoom();
}

void WaitingPlayersWindow::OnDestroy() {
    Destroy();
}

void WaitingPlayersWindow::Destroy() {
    // An id of zero means no subscription. Clearing it below lets OnDestroy run this again after
    // an earlier Destroy without unsubscribing twice.
    if (_room && _rosterSubscription != 0)
        _room->OnRosterChanged.Unsubscribe(_rosterSubscription);
    _rosterSubscription = 0;
}

void WaitingPlayersWindow::ShowRoom() {
    // Both tests are needed: no longer waiting but still in the room means play has begun, while
    // being out of the room does not close the window here.
    if (!_room->Waiting() && _room->InRoom()) {
        Close();  // the match is on
        return;
    }
    const bool host = _room->IsHost();
    SetElementActive("PlayButton", host);
    SetElementActive("StartHint", !host);
    const FriendsRoom::HostedRoom* hosted = _room->Hosted();
    SetElementActive("Address", hosted != nullptr);
    if (auto* address = FindElement<engine::ui::Text>("Address"); address && hosted)
        address->SetText(JoinAddressesText(*hosted, "Waiting.Address"));
    std::vector<std::string> lines = _room->People();
    if (const int bots = _room->Bots(); bots > 0)
        lines.push_back(core::UI::TrCounted("Waiting.Bots", bots));
    std::string roster;
    // The break goes before each line but the first, so two people and a bots line give three
    // lines and two breaks, with none at the end.
    for (const std::string& line : lines) {
        if (!roster.empty())
            roster.push_back('\n');
        roster.append(line);
    }
    if (auto* list = FindElement<engine::ui::Text>("Roster"))
        list->SetText(roster);
}

void WaitingPlayersWindow::OnPlayButtonClick() {
    OnButtonClick();
    if (auto* button = FindElement<engine::ui::Button>("PlayButton"))
        button->interactable = false;  // once: the server starts the match
    _room->RequestStart();
}

void WaitingPlayersWindow::SetElementActive(const std::string& name, bool active) {
    if (engine::Transform* element = FindElement(name))
        element->GetGameObject().SetActive(active);
}

}  // namespace vinto::game::Ui
