#pragma once

#include "core/ui/windows/base_window.hpp"
#include "engine/core/event.hpp"

namespace vinto::game::Ui {

class FriendsRoom;

/// Shown while the other players join the match. In a friends' room it grows a "Room": the
/// people seated so far in "Roster", then how many bots (refreshed as they come and go), for
/// the host the address
/// friends join at ("Address") and "PlayButton", which starts the match; the others read
/// "StartHint" instead.
class WaitingPlayersWindow : public core::UI::Windows::BaseWindow {
  public:
    static engine::TemplatePtr GetTemplate(engine::Engine& engine);

    bool GetNeedUpdateShield() override { return false; }
    void Init() override;
    void Destroy() override;
    /// A window closed through the manager alone (no Close()) still lets go of the room.
    void OnDestroy() override;

  private:
    void ShowRoom();
    void OnPlayButtonClick();
    void SetElementActive(const std::string& name, bool active);

    FriendsRoom* _room = nullptr;
    engine::SubscriptionId _rosterSubscription = 0;
};

}  // namespace vinto::game::Ui
