/*
 * Translates each vibration type into one call on the engine's haptics device: a notification, an
 * impact or a selection. The device is fetched and asked for support on every request, so nothing
 * is cached and Init need not have run.
 */
#include "core/device/base_vibro_manager.hpp"

#include "engine/core/engine.hpp"
#include "engine/services/haptics_device.hpp"

namespace vinto::core::Managers::Vibro {

void IOsVibroManager::Vibrate(VibroType type) {
    using engine::services::ImpactFeedback;
    using engine::services::NotificationFeedback;
    auto& device = GetEngine().GetSubsystem<engine::services::HapticsDevice>();
    if (!device.IsSupported())
        return;
    // There is no default case: a type without its own case here would end the call without any
    // vibration.
    switch (type) {
        case VibroType::NotificationSuccess:
            device.Notification(NotificationFeedback::Success);
            return;
        case VibroType::NotificationWarning:
            device.Notification(NotificationFeedback::Warning);
            return;
        case VibroType::NotificationError:
            device.Notification(NotificationFeedback::Error);
            return;
        case VibroType::ImpactLight:
            device.Impact(ImpactFeedback::Light);
            return;
        case VibroType::ImpactMedium:
            device.Impact(ImpactFeedback::Medium);
            return;
        case VibroType::ImpactHeavy:
            device.Impact(ImpactFeedback::Heavy);
            return;
        case VibroType::Selection:
            device.Selection();
            return;
    }
}

}  // namespace vinto::core::Managers::Vibro
