#pragma once

#include <functional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/managers/i_base_manager.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/resources.hpp"
#include "engine/tween/tween.hpp"

namespace engine {
class FieldReader;
}

namespace vinto::core::UI {

/// The window stack. Every window is an object made from its class's template, a child of the
/// manager's object (so windows survive scene loads with the registry). The stack order is the
/// draw order: the window at position i draws at _depthToStartFrom + i × _depthDelta, and the
/// one shared shade (WindowsShield) one below the topmost window that asks for it. At most one
/// window of a class is open; a closing window (fading out) no longer counts. Fades last
/// ANIMATE_TIME seconds of real time. Main thread only.
class UiManager : public engine::Component, public Managers::IBaseManager {
  public:
    static constexpr float ANIMATE_TIME = 0.15f;

    /// Creates a window of class W from W::GetTemplate and opens it at stack position `index`
    /// (-1 or beyond the top: on top; 0: at the bottom). Returns its root object; nullptr, with
    /// an error logged, when the template is missing. A class that is already open is not
    /// opened twice: the open window is returned as it is.
    template <class W>
    engine::Object* OpenWindow(int index = -1);
    /// Opens an already created window object (its root carries the window component).
    engine::Object* OpenWindow(engine::Object& window, int index);

    template <class W>
    void CloseWindow() {
        CloseWindow(std::type_index(typeid(W)));
    }
    /// Closes the open window of that class, if any; it is destroyed when its fade-out ends.
    void CloseWindow(std::type_index windowClass);
    /// Closes this window object if it is the open window of its class; destroys it at the
    /// end of the fade only with `destroyOnComplete`.
    void CloseWindow(engine::Object* window, bool destroyOnComplete);

    template <class W>
    [[nodiscard]] bool HasWindow() const {
        return HasWindow(std::type_index(typeid(W)));
    }
    [[nodiscard]] bool HasWindow(std::type_index windowClass) const;

    /// Fades the canvas group of the window's "Canvas" from startAlpha (applied at once) to
    /// endAlpha after `delay` seconds, on real time; a fade to 0 makes the group
    /// non-interactive. Without such a group onComplete runs at once and the handle is empty.
    static engine::tween::Tween Animate(engine::Object& window, float startAlpha, float endAlpha,
                                        float delay, std::function<void()> onComplete);
    /// Re-applies the sorting orders of every open window and of the shade.
    void UpdateDepth();
    /// The canvas at path "Canvas" gets depthOffset + _depthToStartFrom + index × _depthDelta.
    void SetDepth(engine::Object& window, int index, int depthOffset);

    /// Opens a WarningWindow on top showing `description` (chests, shop).
    void OpenWarningWindow(const std::string& description);

    /// Open windows, bottom first.
    [[nodiscard]] std::vector<engine::Object*> Windows() const;
    /// The shade object, or nullptr without its template.
    [[nodiscard]] engine::Object* Shield() const { return _shield.Get(); }

    void Awake() override;
    void Deserialize(engine::FieldReader& fields) override;

  private:
    /// An instance of `source`; throws engine::AssetError when the template does not hold a
    /// `windowClass` window.
    engine::Object* Instantiate(const engine::TemplatePtr& source,
                                const std::type_info& windowClass);
    bool AsksForShield(engine::Object& window) const;

    engine::Ref<engine::Object> _shield;
    engine::tween::Tween _shieldTweener;
    std::unordered_map<std::type_index, engine::Ref<engine::Object>> _windowsHash;
    std::vector<engine::Ref<engine::Object>> _windows;
    int _depthToStartFrom = 500;
    int _depthDelta = 100;
};

template <class W>
engine::Object* UiManager::OpenWindow(int index) {
    const std::type_index windowClass(typeid(W));
    if (HasWindow(windowClass))
        return _windowsHash.at(windowClass).Get();
    engine::Object* window = Instantiate(W::GetTemplate(GetEngine()), typeid(W));
    return window ? OpenWindow(*window, index) : nullptr;
}

}  // namespace vinto::core::UI
