#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"

namespace engine {

class Component;
class Engine;
class BuildPlan;
template <class T>
constexpr std::uint8_t PhasesOf();
/// `component` as a T, or nullptr: a dynamic_cast that remembers its answer per type.
template <class T>
T* ComponentCast(Component* component);

/// A scene object: a name, an active flag, a tag, a layer, a transform and components.
/// Objects are created and destroyed only through the Engine, which owns them.
class Object : public Lifetime {
  public:
    Object(Engine& engine, std::string objectName);
    ~Object() override;

    std::string name;
    std::string tag = "Untagged";

    [[nodiscard]] Engine& GetEngine() const { return _engine; }
    [[nodiscard]] Transform& GetTransform() { return _transform; }
    [[nodiscard]] const Transform& GetTransform() const { return _transform; }

    [[nodiscard]] int Layer() const { return _layer; }
    void SetLayer(int layer);
    /// Raised by SetLayer; physics listens to refilter colliders.
    [[nodiscard]] std::uint64_t LayerVersion() const { return _layerVersion; }

    [[nodiscard]] bool ActiveSelf() const { return _activeSelf; }
    [[nodiscard]] bool ActiveInHierarchy() const { return _activeInHierarchy; }
    /// Activation wakes and enables the components of this object and its active children;
    /// deactivation disables them and stops their routines.
    void SetActive(bool active);

    /// True once Destroy was requested (the object lives until the end of the frame).
    [[nodiscard]] bool IsBeingDestroyed() const { return _destroyQueued; }
    /// True for objects that survive scene loads.
    [[nodiscard]] bool SurvivesSceneLoads() const;

    /// Adds a component; its Awake and (when the object is active) OnEnable run in this call.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        SetPhases(*raw, PhasesOf<T>());
        Attach(std::move(component), true);
        return raw;
    }

    template <class T>
    [[nodiscard]] T* GetComponent() const {
        for (const auto& c : _components)
            if (auto* typed = ComponentCast<T>(c.get()))
                return typed;
        return nullptr;
    }

    template <class T>
    [[nodiscard]] std::vector<T*> GetComponents() const {
        std::vector<T*> result;
        for (const auto& c : _components)
            if (auto* typed = ComponentCast<T>(c.get()))
                result.push_back(typed);
        return result;
    }

    /// First component of type T on this object or below it (pre-order).
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy)
            return nullptr;
        if (T* own = GetComponent<T>())
            return own;
        for (Transform* child : _transform.Children())
            if (T* found = child->GetGameObject().GetComponentInChildren<T>(includeInactive))
                return found;
        return nullptr;
    }

    template <class T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> result;
        CollectInChildren<T>(result, includeInactive);
        return result;
    }

    /// First component of type T on this object or one of its ancestors.
    template <class T>
    [[nodiscard]] T* GetComponentInParent() const {
        for (const Transform* t = &_transform; t; t = t->Parent())
            if (T* found = t->GetGameObject().GetComponent<T>())
                return found;
        return nullptr;
    }

    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const {
        return _components;
    }

    /// Dotted path from the root, for messages ("LevelContainer.Floor0.Cell12").
    [[nodiscard]] std::string Path() const;

  private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    friend class SceneBuilder;

    void Attach(std::unique_ptr<Component> component, bool wake);
    static void SetPhases(Component& component, std::uint8_t phases);
    void BeforeParentChange();
    void AfterParentChange();
    void RefreshActiveInHierarchy();
    bool ParentActive() const;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy)
            return;
        for (const auto& c : _components)
            if (auto* typed = ComponentCast<T>(c.get()))
                out.push_back(typed);
        for (Transform* child : _transform.Children())
            child->GetGameObject().CollectInChildren<T>(out, includeInactive);
    }

    Engine& _engine;
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
    int _layer = 0;
    std::uint64_t _layerVersion = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyQueued = false;
    bool _destroying = false;
    bool _dontDestroyOnLoad = false;
    bool _building = false;                  // created from a file, not yet woken
    std::shared_ptr<const BuildPlan> _plan;  // a scene root's own description, read
    std::size_t _index = 0;                  // position in the engine's object list
};

}  // namespace engine
