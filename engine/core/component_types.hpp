#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace engine {

class Component;
template <class T>
constexpr std::uint8_t PhasesOf();

/// The C++ name of a type, demangled ("vinto::game::Cell"); the text lives for the process.
const std::string& DemangledName(const std::type_info& type);

/// Component types that scene and template files may name. Each layer registers its own types
/// once at start-up (see the app's registration); names are the files' "type" values.
class ComponentTypes {
  public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T>
    void Register(std::string name) {
        Add(
            std::move(name), typeid(T), [] { return std::unique_ptr<Component>(new T()); },
            PhasesOf<T>());
    }

    struct Entry {
        Factory factory;
        std::uint8_t phases;  // what the type's components are visited for each frame
    };

    /// nullptr when no type has this name.
    [[nodiscard]] std::unique_ptr<Component> Create(std::string_view name) const;
    /// The type of this name, nullptr when none; it stays valid as long as these types do.
    [[nodiscard]] const Entry* Find(std::string_view name) const;
    [[nodiscard]] static std::unique_ptr<Component> Create(const Entry& type);
    [[nodiscard]] bool Has(std::string_view name) const { return _byName.contains(name); }
    /// The registered name of a type, or its demangled C++ name.
    [[nodiscard]] std::string_view NameOf(const std::type_info& type) const;

  private:
    void Add(std::string name, const std::type_info& type, Factory factory, std::uint8_t phases);

    std::map<std::string, Entry, std::less<>> _byName;
    std::unordered_map<std::type_index, std::string> _names;
};

}  // namespace engine
