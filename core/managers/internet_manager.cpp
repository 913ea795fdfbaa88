/*
 * Polls reachability each physics step and turns it into a flag whose changes raise an event; a
 * duplicate component removes itself on waking.
 */
#include "core/managers/internet_manager.hpp"

#include "core/managers/game_manager.hpp"
#include "engine/core/engine.hpp"
#include "engine/services/reachability.hpp"

namespace vinto::core::Managers {

void InternetManager::Awake() {
    GameManager* registry = GameManager::instance();
    // HasManager is asked first because GetManager throws when the type is not registered.
    if (registry && registry->HasManager<InternetManager>() &&
        registry->GetManager<InternetManager>() != this) {
        SetEnabled(false);  // no steps until it is gone at the end of the frame
        GetEngine().Destroy(*this);
    }
}

void InternetManager::FixedUpdate() {
    using engine::services::NetworkReachability;
    SetInternetAvailable(
        GetEngine().GetSubsystem<engine::services::Reachability>().InternetReachability() !=
        NetworkReachability::NotReachable);
}

void InternetManager::SetInternetAvailable(bool value) {
    if (_internetAvailable == value)
        return;
    // Stored before the event so that handlers reading InternetAvailable see the new value.
    _internetAvailable = value;
    InternetAvailableChanged.Invoke();
}

}  // namespace vinto::core::Managers
