#include "game/ui/settings_window.hpp"

#include <stdexcept>

#include "core/device/sound_manager.hpp"
#include "core/device/vibro_manager.hpp"
#include "core/managers/game_manager.hpp"
#include "core/managers/privacy_manager.hpp"
#include "core/managers/shop/shop_manager.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/button.hpp"

namespace vinto::game::Ui {
namespace {

core::Managers::GameManager& Registry() {
    return *core::Managers::GameManager::instance();
}

core::Sound::SoundManager& Sounds() {
    return *Registry().GetManager<core::Sound::SoundManager>();
}

core::Managers::Vibro::VibroManager& Vibro() {
    return *Registry().GetManager<core::Managers::Vibro::VibroManager>();
}

core::Managers::Shop::ShopManager& Shop() {
    return *Registry().GetManager<core::Managers::Shop::ShopManager>();
}

}  // namespace

engine::TemplatePtr SettingsWindow::GetTemplate(engine::Engine& engine) {
    return LoadTemplate(engine, "Prefabs/Windows/SettingsWindow");
}

void SettingsWindow::Init() {
    auto required = [this](const char* name) {
        auto* button = FindElement<engine::ui::Button>(name);
        if (!button)
            throw std::runtime_error(std::string("SettingsWindow: the template has no ") + name);
        return button;
    };
    auto* sound = required("SoundButton");
    auto* restore = required("IAPRestoreButton");
    auto* privacy = required("PrivacyPolicyButton");

    sound->onClick.Subscribe([this] { OnSoundButtonClick(); });
    CheckSoundIcons();
    if (auto* vibro = FindElement<engine::ui::Button>("VibroButton")) {
        vibro->onClick.Subscribe([this] { OnVibroButtonClick(); });
        CheckVibroIcons();
    }
    restore->GetGameObject().SetActive(Shop().IsRestoreSupported());
    restore->onClick.Subscribe([this] { OnIAPRestoreButtonClick(); });
    privacy->onClick.Subscribe([this] { OnPrivacyPolicyButtonClick(); });
}

void SettingsWindow::ShowIcons(const std::string& button, bool enabled) {
    if (engine::Transform* on = FindElement(button + ".EnabledIcon"))
        on->GetGameObject().SetActive(enabled);
    if (engine::Transform* off = FindElement(button + ".DisabledIcon"))
        off->GetGameObject().SetActive(!enabled);
}

void SettingsWindow::CheckSoundIcons() {
    ShowIcons("SoundButton", !Sounds().GetSoundMuted());
}

void SettingsWindow::CheckVibroIcons() {
    ShowIcons("VibroButton", Vibro().Enabled());
}

void SettingsWindow::OnSoundButtonClick() {
    Sounds().SetSoundMuted(!Sounds().GetSoundMuted());
    CheckSoundIcons();
}

void SettingsWindow::OnVibroButtonClick() {
    Vibro().SetEnabled(!Vibro().Enabled());
    CheckVibroIcons();
}

void SettingsWindow::OnIAPRestoreButtonClick() {
    Shop().Restore();
}

void SettingsWindow::OnPrivacyPolicyButtonClick() {
    Registry().GetManager<core::Managers::Privacy::PrivacyManager>()->OpenPrivacyPolicy();
}

}  // namespace vinto::game::Ui
