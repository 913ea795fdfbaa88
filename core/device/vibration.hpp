#pragma once

#include "core/device/vibro_type.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"

namespace engine::ui {
class Button;
class Toggle;
}  // namespace engine::ui

namespace vinto::core::Utils::Vibro {

/// Haptic feedback from a template: once at the object's first frame (VibrateOnStart), or when
/// Vibrate() is called. Fields in files: "VibroType" (a name such as "ImpactLight", or its
/// number), "VibrateOnStart".
class Vibration : public engine::Component {
  public:
    Managers::Vibro::VibroType VibroType = Managers::Vibro::VibroType::NotificationSuccess;
    bool VibrateOnStart = true;

    void Vibrate();

    void Start() override;
    void Deserialize(engine::FieldReader& fields) override;
};

/// Haptic feedback for the button and/or the toggle on its object: every click, every value
/// change of the toggle (on or off). Field in files: "VibroType".
class VibrationButton : public engine::Component {
  public:
    Managers::Vibro::VibroType VibroType = Managers::Vibro::VibroType::NotificationSuccess;

    void Vibrate();

    void Start() override;
    void OnDestroy() override;
    void Deserialize(engine::FieldReader& fields) override;

  private:
    engine::Ref<engine::ui::Button> _button;
    engine::Ref<engine::ui::Toggle> _toggle;
    engine::SubscriptionId _click = 0;
    engine::SubscriptionId _change = 0;
};

}  // namespace vinto::core::Utils::Vibro
