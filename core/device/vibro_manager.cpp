/*
 * Holds the haptics switch and passes requests to one platform adapter. Awake loads the setting
 * before creating the adapter; later changes go through SetEnabled, which applies and saves them
 * before telling listeners.
 */
#include "core/device/vibro_manager.hpp"

#include "core/managers/game_manager.hpp"
#include "core/managers/server_manager.hpp"
#include "core/utils/user_prefs.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace vinto::core::Managers::Vibro {

void VibroManager::Awake() {
    _settings = VibroData{};
    LoadSettings();
    BaseVibroManager* adapter = nullptr;
    if (GetEngine().GetApplication().platform == "android")
        adapter = GetGameObject().AddComponent<AndroidVibroManager>();
    else
        adapter = GetGameObject().AddComponent<IOsVibroManager>();
    _manager = adapter;
    _manager->Init();
}

void VibroManager::SetEnabled(bool value) {
    if (_settings.Enabled == value)
        return;
    _settings.Enabled = value;
    // Comes before the event, so listeners find the new setting already applied and written to the
    // preferences.
    UpdateState();
    EnabledChanged.Invoke();
}

void VibroManager::Vibrate(VibroType type) {
    if (_settings.Enabled && _manager)
        _manager->Vibrate(type);
}

void VibroManager::UpdateState() {
    // Switching off blocks later Vibrate calls, but feedback already running has to be stopped
    // separately.
    if (!_settings.Enabled && _manager)
        _manager->StopAll();
    SaveSettings();
}

void VibroManager::LoadSettings() {
    const auto text = GetEngine().GetPrefs().Get(Utils::UserPrefs::Vibro);
    if (!text)
        return;
    // Only a format error is absorbed here; other exceptions pass on to Awake's caller.
    try {
        Data::Dynamic::FromJsonText(*text, _settings);
    } catch (const Data::Dynamic::StoredFormatError& error) {
        engine::log::Warning(std::string("VibroManager: stored setting is unreadable (") +
                             error.what() + "); haptics stay enabled");
    }
}

void VibroManager::SaveSettings() {
    GetEngine().GetPrefs().SetString(Utils::UserPrefs::Vibro, Data::Dynamic::ToJsonText(_settings));
    // The persistence manager's debounced flush writes the store to the device.
    GameManager* registry = GameManager::instance();
    // Without a registry or a ServerManager the new text is still set in the preferences; only the
    // save request is skipped.
    if (registry && registry->HasManager<ServerManager>())
        registry->GetManager<ServerManager>()->Save();
}

}  // namespace vinto::core::Managers::Vibro
