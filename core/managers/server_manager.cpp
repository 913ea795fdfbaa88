/*
 * Keeps the player's data in step with the local store. On waking it subscribes savers to the
 * parts of the data container and loads them; from then on a change event serialises its part into
 * the store's memory and restarts a short timer, whose expiry flushes to the device. Load also
 * recovers from unreadable text through the previous copy. The container must be registered before
 * this manager wakes, since fetching it otherwise throws.
 */
#include "core/managers/server_manager.hpp"

#include <string>

#include "core/analytics/analytics_manager.hpp"
#include "core/data/dynamic/dynamic_data_container.hpp"
#include "core/managers/game_manager.hpp"
#include "core/utils/user_prefs.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace vinto::core::Managers {

using Data::Dynamic::DynamicDataContainer;
using Data::Dynamic::IJsonRecord;
using Data::Dynamic::StoredFormatError;
using Utils::UserPrefs;

DynamicDataContainer& ServerManager::Container() {
    return *GameManager::instance()->GetManager<DynamicDataContainer>();
}

void ServerManager::Awake() {
    DynamicDataContainer& container = Container();
    _chestsSubscription =
        container.Chests.ChestsDataChangedEvent.Subscribe([this] { SaveChests(); });
    LoadChests();
    _userSubscription = container.God().UserDataChangedEvent.Subscribe([this] { SaveUser(); });
    _statisticsSubscription =
        container.God().Statistics().DataChangedEvent.Subscribe([this] { SaveUser(); });
    // Runs with both user savers attached, so a change event raised by FirstInit or Init reaches
    // SaveUser.
    LoadUser();
    _privacySubscription = container.Privacy.OnChanged.Subscribe([this] { SavePrivacy(); });
    LoadPrivacy();
}

void ServerManager::OnDestroy() {
    // The registry owns the container; once the registry is gone, so are its events.
    GameManager* registry = GameManager::instance();
    if (!registry || !registry->HasManager<DynamicDataContainer>())
        return;
    DynamicDataContainer& container = Container();
    container.Chests.ChestsDataChangedEvent.Unsubscribe(_chestsSubscription);
    container.God().UserDataChangedEvent.Unsubscribe(_userSubscription);
    container.God().Statistics().DataChangedEvent.Unsubscribe(_statisticsSubscription);
    container.Privacy.OnChanged.Unsubscribe(_privacySubscription);
}

bool ServerManager::Load(std::string_view key, IJsonRecord& record) {
    engine::PrefsStore& prefs = GetEngine().GetPrefs();
    const auto text = prefs.Get(key);
    // A missing key is not an error: nothing is logged, and LoadUser takes the false result as a
    // new player.
    if (!text)
        return false;
    try {
        Data::Dynamic::FromJsonText(*text, record);
        return true;
    } catch (const StoredFormatError& error) {
        const std::string name(key);
        // The unreadable text is set aside before the steps below overwrite or delete its key.
        const auto aside = prefs.KeepAside(key, *text);
        const std::string kept = aside ? "kept it in " + aside->string() : "could not keep it";
        // A previous copy identical to the text that just failed would fail the same way, so it is
        // not tried.
        if (const auto previous = prefs.GetPrevious(key); previous && *previous != *text) {
            try {
                Data::Dynamic::FromJsonText(*previous, record);
                engine::log::Error("ServerManager: stored '" + name + "' is unreadable (" +
                                   error.what() + "); " + kept +
                                   " and restored the previous good copy");
                // Write the good copy back at once: the next flush turns the current file into
                // the previous copy, and it must not carry the unreadable text.
                prefs.SetString(key, *previous);
                Save();
                return true;
            } catch (const StoredFormatError&) {
            }
        }
        engine::log::Error("ServerManager: stored '" + name + "' is unreadable (" + error.what() +
                           ") and has no readable previous copy; " + kept +
                           " and starts it afresh");
        // Deleting the key lets the next load find it missing rather than unreadable; Save()
        // schedules the flush that carries the deletion to the device.
        prefs.DeleteKey(key);
        Save();
        return false;
    }
}

void ServerManager::Save(std::string_view key, const IJsonRecord& record) {
    GetEngine().GetPrefs().SetString(key, Data::Dynamic::ToJsonText(record));
}

void ServerManager::SaveLogged(std::string_view key, const IJsonRecord& record) {
    std::string text = Data::Dynamic::ToJsonText(record);
    engine::log::Debug(text);
    GetEngine().GetPrefs().SetString(key, std::move(text));
    Save();
}

void ServerManager::SaveUser() {
    SaveLogged(UserPrefs::God, Container().God());
}

void ServerManager::SaveChests() {
    SaveLogged(UserPrefs::Chests, Container().Chests);
}

void ServerManager::SavePrivacy() {
    SaveLogged(UserPrefs::Privacy, Container().Privacy);
}

void ServerManager::Save() {
    // Cancelling first restarts the delay: writes at 0.00 s and 0.06 s give one flush at about
    // 0.16 s, not two.
    CancelInvoke(&ServerManager::ForceSave);
    Invoke(&ServerManager::ForceSave, FLUSH_DELAY);
}

void ServerManager::ForceSave() {
    GetEngine().GetPrefs().Flush();
    engine::log::Debug("ServerManager.ForceSave");
}

void ServerManager::ClearAll() {
    // Clears the stored keys only: the container's records stay in memory, and a later change
    // writes its part back.
    GetEngine().GetPrefs().DeleteAll();
}

void ServerManager::LoadChests() {
    Load(UserPrefs::Chests, Container().Chests);
}

void ServerManager::LoadUser() {
    DynamicDataContainer& container = Container();
    // False covers both absent text and text that could not be recovered, so either way the record
    // gets first-time setup and a registration is reported.
    if (!Load(UserPrefs::God, container.God())) {
        container.FirstInit();
        GameManager::instance()
            ->GetManager<Analytics::AnalyticsManager>()
            ->SendRegistrationCompleted();
    }
    container.Init();
    // Set before the event so that handlers, and managers that start later, see the record as
    // loaded.
    _userLoaded = true;
    OnUserLoaded.Invoke();
}

void ServerManager::LoadPrivacy() {
    Load(UserPrefs::Privacy, Container().Privacy);
}

}  // namespace vinto::core::Managers
