#include "core/ui/windows/base_window.hpp"

#include <typeindex>

#include "core/device/sound_manager.hpp"
#include "core/managers/game_manager.hpp"
#include "core/ui/ui_manager.hpp"
#include "core/utils/scene_object_utils.hpp"
#include "engine/core/engine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/fit_in_canvas.hpp"

namespace vinto::core::UI::Windows {

engine::TemplatePtr BaseWindow::LoadTemplate(engine::Engine& engine, const std::string& path) {
    // Every window the game opens is one it needs: a missing template is a broken install,
    // reported like a broken file (the load names the file it looked for).
    return engine.GetResources().LoadTemplate(path);
}

engine::TemplatePtr BaseWindow::GetTemplate(engine::Engine& engine) {
    return LoadTemplate(engine, "Prefabs/Windows/BaseWindow");
}

// A panel whose template already carries FitInCanvas keeps that one and gets no second.
void BaseWindow::Awake() {
    // A large UI size on a small window must not push a window's panel off the screen.
    if (engine::Transform* panel = FindElement("Canvas.Panel");
        panel && !panel->GetGameObject().GetComponent<engine::ui::FitInCanvas>())
        panel->GetGameObject().AddComponent<engine::ui::FitInCanvas>();
    Init();
    if (auto* close = FindElement<engine::ui::Button>("CloseButton")) {
        close->onClick.Subscribe([this] {
            OnButtonClick();
            Close();
        });
    }
}

engine::Transform* BaseWindow::FindElement(const std::string& name) const {
    return Utils::SceneObjectUtils::FindDescendentTransformByPath(&GetTransform(), name);
}

void BaseWindow::OnButtonClick() {
    auto* registry = Managers::GameManager::instance();
    if (registry && registry->HasManager<Sound::SoundManager>())
        registry->GetManager<Sound::SoundManager>()->PlaySoundUI(Constants::SoundType::ButtonClick);
}

void BaseWindow::Close() {
    OnClosed.Invoke();
    // Runs before the manager is asked to close, while the window is still registered as open, so
    // heirs can drop their subscriptions before the fade begins.
    Destroy();
    // typeid(*this) gives the concrete class, matching the manager's key. If that class is no
    // longer registered, the manager does nothing.
    if (auto* registry = Managers::GameManager::instance())
        registry->GetManager<UiManager>()->CloseWindow(std::type_index(typeid(*this)));
}

}  // namespace vinto::core::UI::Windows
