/*
 * Maps the type names used in files to factories, and C++ types back to those names. A component
 * made here carries the phase bits found at registration, which later decide the frame lists it
 * joins.
 */
#include "engine/core/component_types.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <mutex>
#include <set>
#include <stdexcept>

#include "engine/core/component.hpp"

namespace engine {

const std::string& DemangledName(const std::type_info& type) {
    static std::mutex mutex;
    static std::unordered_map<std::type_index, std::string> names;
    std::lock_guard lock(mutex);
    // A new entry starts empty and is filled under the same lock. References into an unordered_map
    // survive rehashing, so the returned one outlives the lock.
    auto [it, inserted] = names.try_emplace(std::type_index(type));
    if (inserted) {
        int status = 0;
        char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
        it->second = status == 0 && demangled ? demangled : type.name();
        std::free(demangled);
    }
    return it->second;
}

void ComponentTypes::Add(std::string name, const std::type_info& type, Factory factory,
                         std::uint8_t phases) {
    if (_byName.contains(name))
        throw std::logic_error("component type registered twice: " + name);
    // Copies the name before the next line moves it away. A type registered under two names can be
    // created by either, but NameOf gives the later one.
    _names[std::type_index(type)] = name;
    _byName.emplace(std::move(name), Entry{std::move(factory), phases});
}

std::unique_ptr<Component> ComponentTypes::Create(std::string_view name) const {
    const Entry* type = Find(name);
    return type ? Create(*type) : nullptr;
}

const ComponentTypes::Entry* ComponentTypes::Find(std::string_view name) const {
    auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : &it->second;
}

std::unique_ptr<Component> ComponentTypes::Create(const Entry& type) {
    std::unique_ptr<Component> component = type.factory();
    // Must be set before RegisterComponent, which reads the bits.
    component->_phases = type.phases;
    return component;
}

std::string_view ComponentTypes::NameOf(const std::type_info& type) const {
    if (auto it = _names.find(std::type_index(type)); it != _names.end())
        return it->second;
    return DemangledName(type);
}

}  // namespace engine
