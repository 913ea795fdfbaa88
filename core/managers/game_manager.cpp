/*
 * Enters each manager under its runtime type in a map and in a registration-order list, which
 * lookups by a base type scan.
 */
#include "core/managers/game_manager.hpp"

#include <stdexcept>

#include "engine/core/log.hpp"

namespace vinto::core::Managers {

void GameManager::AddManager(IBaseManager* manager) {
    if (!manager)
        throw std::invalid_argument("GameManager.AddManager: no manager given");
    // Dereferencing makes typeid yield the dynamic type, so a ScenesManager passed as
    // IBaseManager* is keyed as ScenesManager.
    const std::type_index key(typeid(*manager));
    if (_managers.contains(key))
        throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                    Utils::FullTypeName(typeid(*manager)));
    if (auto* component = dynamic_cast<engine::Component*>(manager))
        component->GetEngine().DontDestroyOnLoad(component->GetGameObject());
    _managers.emplace(key, manager);
    _order.push_back({key, manager});
}

void GameManager::AddManager(std::unique_ptr<IBaseManager> manager) {
    IBaseManager* raw = manager.get();
    // Registration comes before the ownership transfer: when it refuses a null or a duplicate,
    // nothing has been stored and the parameter destroys the refused manager.
    AddManager(raw);
    _owned.push_back(std::move(manager));
}

void GameManager::LogRegistered(const char* stage, const IBaseManager& manager) {
    engine::log::Debug(std::string("GameManager: ") + stage + " stage registered " +
                       Utils::FullTypeName(typeid(manager)));
}

void GameManager::LogStageComplete(const char* stage) {
    engine::log::Debug(std::string("GameManager: ") + stage + " stage complete");
}

}  // namespace vinto::core::Managers
