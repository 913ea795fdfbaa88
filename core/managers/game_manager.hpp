#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/managers/i_base_manager.hpp"
#include "core/managers/not_implemented_error.hpp"
#include "core/utils/singleton_behaviour.hpp"
#include "core/utils/type_name.hpp"

namespace vinto::core::Managers {

/// The manager registry: the one door through which every part of the game finds its
/// collaborators, by type. It lives on a scene object that survives scene loads; managers are
/// registered once and never removed. Main thread only.
class GameManager : public Utils::SingletonBehaviour<GameManager> {
  public:
    /// Attaches a new T to the registry's object (its Awake runs first) and registers it.
    template <class T>
    T* AddManager() {
        T* manager = GetGameObject().AddComponent<T>();
        AddManager(static_cast<IBaseManager*>(manager));
        return manager;
    }

    /// Registers a manager under its exact runtime type; scene components are made to survive
    /// scene loads. A second manager of the same type is refused with an error.
    void AddManager(IBaseManager* manager);
    /// Registers a manager the registry owns (the data containers).
    void AddManager(std::unique_ptr<IBaseManager> manager);

    /// True when T is registered, or any registered manager is a T. Adds no key.
    template <class T>
    [[nodiscard]] bool HasManager() const {
        if (_managers.contains(std::type_index(typeid(T))))
            return true;
        for (const auto& entry : _order)
            if (dynamic_cast<T*>(entry.manager))
                return true;
        return false;
    }

    /// The manager of type T (or the first registered one that is a T, which is then also
    /// entered under T). Throws NotImplementedError "Can't find requested manager <full name>".
    template <class T>
    T* GetManager() {
        const std::type_index key(typeid(T));
        if (auto it = _managers.find(key); it != _managers.end())
            return dynamic_cast<T*>(it->second);
        for (const auto& entry : _order) {
            if (T* typed = dynamic_cast<T*>(entry.manager)) {
                _managers.emplace(key, entry.manager);
                return typed;
            }
        }
        throw NotImplementedError("Can't find requested manager " + Utils::FullTypeName<T>());
    }

    /// Keys in the map (a manager found by a base type counts twice).
    [[nodiscard]] std::size_t KeyCount() const { return _managers.size(); }

    /// The live registry, or nullptr before one exists.
    static GameManager* instance() { return Utils::SingletonBehaviour<GameManager>::instance(); }

  protected:
    /// Start-up log lines: one per registered manager, one when a stage is complete.
    static void LogRegistered(const char* stage, const IBaseManager& manager);
    static void LogStageComplete(const char* stage);

  private:
    struct Entry {
        std::type_index type;
        IBaseManager* manager;
    };
    std::unordered_map<std::type_index, IBaseManager*> _managers;
    std::vector<Entry> _order;  // registration order, for base-type lookups
    std::vector<std::unique_ptr<IBaseManager>> _owned;
};

}  // namespace vinto::core::Managers
