#pragma once

#include <string>

#include "core/ui/windows/base_window.hpp"
#include "engine/core/event.hpp"

namespace vinto::game::Ui {

class FriendsRoom;

/// "Play with friends", opened from the main menu above it. "HostButton" serves a room from
/// this machine and joins it as its host; "HostInfo" then names the addresses and the port
/// friends join at. "JoinField" takes a friend's "HOST" or "HOST:PORT" and "JoinButton" joins
/// it; an address that is not one is named in "Message", which also says what is under way.
/// Once the room is joined and waiting, the window and the menu close and the waiting window
/// opens. The standard "CloseButton" closes it; closed while the room has not taken this game in
/// yet, it calls the attempt off.
class FriendsWindow : public core::UI::Windows::BaseWindow {
  public:
    static engine::TemplatePtr GetTemplate(engine::Engine& engine);

    void Init() override;
    void Destroy() override;
    /// A window closed through the manager alone (no Close()) still lets go of the room.
    void OnDestroy() override;

  private:
    void OnHostButtonClick();
    void OnJoinButtonClick();
    void OnRosterChanged();
    void OnEnded();
    /// Host and Join can be pressed only while no room is joined.
    void SetButtonsInteractable(bool interactable);
    void SetText(const std::string& path, const std::string& text);

    FriendsRoom* _room = nullptr;
    engine::SubscriptionId _rosterSubscription = 0;
    engine::SubscriptionId _endedSubscription = 0;
};

}  // namespace vinto::game::Ui
