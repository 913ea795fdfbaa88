#pragma once

#include <string_view>

#include "core/data/dynamic/json_record.hpp"
#include "core/managers/i_base_manager.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"

namespace vinto::core::Data::Dynamic {
class DynamicDataContainer;
}

namespace vinto::core::Managers {

/// The persistence manager: loads the dynamic data container from the device store when it is
/// created (the registry attaches it after the container, the chest service and the analytics
/// facade) and writes each part back as compact JSON as soon as it changes. Writes stay in
/// memory until the store is flushed, 0.1 s of game time after the last write of a burst.
/// A stored text that cannot be read is replaced by its previous good copy when that one is
/// readable; otherwise it is kept in a file beside the store, logged, and treated as missing.
/// There is no server: only the local store is used. Main thread only.
class ServerManager : public engine::Component, public IBaseManager {
  public:
    /// Seconds between the last write and the flush.
    static constexpr double FLUSH_DELAY = 0.1;

    /// Raised once, when the player's record has been loaded and initialised.
    engine::Event<> OnUserLoaded;
    [[nodiscard]] bool UserLoaded() const { return _userLoaded; }

    /// Start-up: attaches the savers and loads chests, the player's record and the consent state.
    void Awake() override;
    void OnDestroy() override;

    /// Overwrites `record` from the text under `key` (recovering as described above); false
    /// and `record` untouched when the store has no readable text for the key.
    bool Load(std::string_view key, Data::Dynamic::IJsonRecord& record);
    /// Stores the record's text under `key`; schedules no flush.
    void Save(std::string_view key, const Data::Dynamic::IJsonRecord& record);

    void SaveUser();
    void SaveChests();
    void SavePrivacy();
    /// Cancels a pending flush and schedules ForceSave FLUSH_DELAY seconds from now.
    void Save();
    /// Flushes the store to the device now.
    void ForceSave();
    /// Deletes every key of the store.
    void ClearAll();

    void LoadUser();
    void LoadChests();
    void LoadPrivacy();

  private:
    Data::Dynamic::DynamicDataContainer& Container();
    void SaveLogged(std::string_view key, const Data::Dynamic::IJsonRecord& record);

    bool _userLoaded = false;
    engine::SubscriptionId _chestsSubscription = 0;
    engine::SubscriptionId _userSubscription = 0;
    engine::SubscriptionId _statisticsSubscription = 0;
    engine::SubscriptionId _privacySubscription = 0;
};

}  // namespace vinto::core::Managers
