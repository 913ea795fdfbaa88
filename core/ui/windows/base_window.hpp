#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/resources.hpp"

namespace engine {
class Engine;
class Transform;
}  // namespace engine

namespace vinto::core::UI::Windows {

/// The component on the root of every window template. Its creation step (Awake, when the
/// window object is created from its template) runs Init() and wires a "CloseButton" found
/// anywhere below the root to the click sound and Close(). A "Canvas.Panel" is kept on the
/// screen (engine::ui::FitInCanvas) whatever the UI size. Windows are opened and closed
/// through UiManager; heirs override the virtuals and name their template in GetTemplate().
class BaseWindow : public engine::Component {
  public:
    /// Raised when the window closes. No code subscribes to it; templates may.
    engine::Event<> OnClosed;

    /// Whether the shared modal shade should lie under this window.
    virtual bool GetNeedUpdateShield() { return true; }
    /// Raises OnClosed, runs Destroy(), then asks the manager to close the window's class.
    virtual void Close();
    /// The window's own set-up, run once at creation, before the close button is wired.
    virtual void Init() {}
    /// Undoes the window's subscriptions; run by Close().
    virtual void Destroy() {}

    /// The loaded template of this class ("Prefabs/Windows/BaseWindow"); every heir declares
    /// its own. nullptr when the file is missing.
    static engine::TemplatePtr GetTemplate(engine::Engine& engine);
    /// The template stored in the game's resources under `path`, or nullptr.
    static engine::TemplatePtr LoadTemplate(engine::Engine& engine, const std::string& path);

    void Awake() override;

  protected:
    /// Plays the interface click sound when the registry has a sound player.
    void OnButtonClick();
    /// The element with this name: a plain name is searched depth-first from the root (the
    /// root itself first); a dotted path ("ShopButton.RedBadge") searches each name from the
    /// element the previous one found. nullptr if none.
    [[nodiscard]] engine::Transform* FindElement(const std::string& name) const;
    /// A component of type T on the element FindElement finds, or nullptr.
    template <class T>
    [[nodiscard]] T* FindElement(const std::string& name) const;
};

}  // namespace vinto::core::UI::Windows

#include "engine/core/transform.hpp"

namespace vinto::core::UI::Windows {

template <class T>
T* BaseWindow::FindElement(const std::string& name) const {
    engine::Transform* found = FindElement(name);
    return found ? found->GetGameObject().GetComponent<T>() : nullptr;
}

}  // namespace vinto::core::UI::Windows
