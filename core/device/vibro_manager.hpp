#pragma once

#include "core/device/base_vibro_manager.hpp"
#include "core/device/vibro_data.hpp"
#include "core/device/vibro_type.hpp"
#include "core/managers/i_base_manager.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"

namespace vinto::core::Managers::Vibro {

/// Haptic feedback by kind, with an on/off setting stored under "vibro" (enabled unless the
/// store says otherwise; an unreadable stored text is logged and ignored). At creation it loads
/// the setting and attaches the device adapter of the platform to its own object: Android's
/// does nothing; elsewhere the haptic-feedback device is used (on a desktop a game controller
/// that can rumble, when there is one). Enabled()/SetEnabled() are the haptics setting; the
/// component's own switch is reached through engine::Component.
class VibroManager : public engine::Component, public IBaseManager {
  public:
    /// Raised when the setting changes.
    engine::Event<> EnabledChanged;

    [[nodiscard]] bool Enabled() const { return _settings.Enabled; }
    /// A different value is stored, applied (stopping the device when off) and saved, then
    /// EnabledChanged is raised; the current value again does nothing.
    void SetEnabled(bool value);
    /// Forwards to the device adapter while enabled.
    void Vibrate(VibroType type);

    [[nodiscard]] IBaseVibroManager* Adapter() const { return _manager; }

    void Awake() override;

  private:
    void LoadSettings();
    void SaveSettings();
    void UpdateState();

    IBaseVibroManager* _manager = nullptr;
    VibroData _settings;
};

}  // namespace vinto::core::Managers::Vibro
