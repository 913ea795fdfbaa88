/*
 * Turns object start-up, button clicks and toggle changes into calls to the VibroManager, which
 * decides whether the device vibrates. Both components read their kind through ReadVibroType and
 * send it through VibrateWith.
 */
#include "core/device/vibration.hpp"

#include <string>

#include "core/device/vibro_manager.hpp"
#include "core/managers/game_manager.hpp"
#include "engine/core/field_reader.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/toggle.hpp"

namespace vinto::core::Utils::Vibro {
namespace {

using Managers::Vibro::VibroManager;

// Accepts a name or a number. A missing field leaves `out` as it was, so the component's default
// kind stands.
void ReadVibroType(engine::FieldReader& fields, Managers::Vibro::VibroType& out) {
    if (!fields.Has("VibroType"))
        return;
    const auto& value = fields.Raw()["VibroType"];
    if (value.is_string()) {
        const auto parsed = Managers::Vibro::ParseVibroType(value.get<std::string>());
        // Fail has to leave the function here, because the next statement dereferences the parsed
        // value.
        if (!parsed)
            fields.Fail("VibroType", "unknown kind \"" + value.get<std::string>() + "\"");
        out = *parsed;
        return;
    }
    int number = 0;
    fields.Read("VibroType", number);
    // The range test relies on the kinds being numbered without gaps from 0 to Selection; a kind
    // added after Selection needs a new upper bound here.
    if (number < 0 || number > static_cast<int>(Managers::Vibro::VibroType::Selection))
        fields.Fail("VibroType", "no kind has the number " + std::to_string(number));
    out = static_cast<Managers::Vibro::VibroType>(number);
}

void VibrateWith(Managers::Vibro::VibroType type) {
    // Needs a GameManager instance with a registered VibroManager by the time a vibration is
    // requested.
    Managers::GameManager::instance()->GetManager<VibroManager>()->Vibrate(type);
}

}  // namespace

void Vibration::Vibrate() {
    VibrateWith(VibroType);
}

void Vibration::Start() {
    if (VibrateOnStart)
        Vibrate();
}

void Vibration::Deserialize(engine::FieldReader& fields) {
    ReadVibroType(fields, VibroType);
    fields.Read("VibrateOnStart", VibrateOnStart);
}

void VibrationButton::Vibrate() {
    VibrateWith(VibroType);
}

void VibrationButton::Start() {
    if (auto* button = GetGameObject().GetComponent<engine::ui::Button>()) {
        _button = button;
        // The handler captures this component, so the subscription id is kept for OnDestroy to
        // remove. An object with both a button and a toggle gets both subscriptions.
        _click = button->onClick.Subscribe([this] { Vibrate(); });
    }
    if (auto* toggle = GetGameObject().GetComponent<engine::ui::Toggle>()) {
        _toggle = toggle;
        _change = toggle->onValueChanged.Subscribe([this](bool) { Vibrate(); });
    }
}

void VibrationButton::OnDestroy() {
    // Empty when Start found no button, in which case there is no subscription to remove.
    if (auto* button = _button.Get())
        button->onClick.Unsubscribe(_click);
    if (auto* toggle = _toggle.Get())
        toggle->onValueChanged.Unsubscribe(_change);
}

void VibrationButton::Deserialize(engine::FieldReader& fields) {
    ReadVibroType(fields, VibroType);
}

}  // namespace vinto::core::Utils::Vibro
