#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/asset_error.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/resources.hpp"

namespace engine {

class Object;
class Transform;
class Resources;

namespace detail {
// Conversions from file values; each throws std::runtime_error("expected ...") on a mismatch.
void FromJson(const nlohmann::json& j, bool& out);
void FromJson(const nlohmann::json& j, int& out);
void FromJson(const nlohmann::json& j, float& out);
void FromJson(const nlohmann::json& j, double& out);
void FromJson(const nlohmann::json& j, std::string& out);
void FromJson(const nlohmann::json& j, Vec2& out);
void FromJson(const nlohmann::json& j, Vec3& out);
void FromJson(const nlohmann::json& j, Vec4& out);
void FromJson(const nlohmann::json& j, Quat& out);   // Euler degrees [x, y, z]
void FromJson(const nlohmann::json& j, Color& out);  // [r, g, b(, a)] 0..1 or "#rrggbb(aa)"
template <class E>
requires std::is_enum_v<E>
void FromJson(const nlohmann::json& j, E& out) {
    int value = 0;
    FromJson(j, value);
    out = static_cast<E>(value);
}
template <class T>
void FromJson(const nlohmann::json& j, std::vector<T>& out) {
    if (!j.is_array())
        throw std::runtime_error("expected an array");
    out.clear();
    out.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        T item{};
        try {
            FromJson(j[i], item);
        } catch (const std::runtime_error& e) {
            throw std::runtime_error("item " + std::to_string(i) + ": " + e.what());
        }
        out.push_back(std::move(item));
    }
}
}  // namespace detail

/// The context shared by all readers of one file while it is being built.
struct BuildContext {
    std::string file;
    Resources* resources = nullptr;
    std::vector<Transform*> roots;              ///< where dotted references are searched
    std::vector<std::function<void()>> fixups;  ///< reference resolutions, run after the build
    /// Roots of the embedded templates being built, innermost last: a path written inside a
    /// template means an object of that copy first, whatever else the file holds.
    std::vector<Transform*> scopes;
    /// `path` below `scope` (or `scope` itself) when there is one, else below the roots.
    Object* FindByPath(const std::string& path, Transform* scope = nullptr) const;
};

/// Gives a component the fields authored for it in a scene or template file. Absent fields
/// keep the component's defaults; present fields of the wrong type fail with an AssetError that
/// names the file, the object path and "Component.field".
class FieldReader {
  public:
    /// `objectPath` and `componentType` must outlive the reader (they are read for messages).
    FieldReader(const nlohmann::json& fields, BuildContext& context, const std::string& objectPath,
                const std::string& componentType, const nlohmann::json* objectDescription = nullptr)
        : _fields(fields),
          _context(context),
          _objectPath(objectPath),
          _type(componentType),
          _objectDescription(objectDescription) {}

    [[nodiscard]] bool Has(const char* name) const { return _fields.contains(name); }

    template <class T>
    void Read(const char* name, T& out) const {
        const auto found = _fields.find(name);
        if (found == _fields.end() || found->is_null())
            return;
        Convert(name, *found, out);
    }

    template <class T>
    void Require(const char* name, T& out) const {
        const auto found = _fields.find(name);
        if (found == _fields.end())
            Fail(name, "missing");
        Convert(name, *found, out);
    }

    /// A template referenced by resource path ("Prefabs/Cell").
    void ReadTemplate(const char* name, TemplatePtr& out) const;

    /// A reference to an object (or one of its components) by dotted path from the file's root;
    /// resolved once the whole file is built. An empty or null value means no reference.
    template <class T>
    void ReadRef(const char* name, Ref<T>& out) const {
        std::string path;
        Read(name, path);
        if (path.empty())
            return;
        Defer(name, path, [&out](Object& found) -> bool {
            T* target = Resolve<T>(found);
            out = Ref<T>(target);
            return target != nullptr;
        });
    }

    template <class T>
    void ReadRefs(const char* name, std::vector<Ref<T>>& out) const {
        std::vector<std::string> paths;
        Read(name, paths);
        out.assign(paths.size(), Ref<T>());
        for (std::size_t i = 0; i < paths.size(); ++i) {
            if (paths[i].empty())
                continue;
            Defer(name, paths[i], [&out, i](Object& found) -> bool {
                T* target = Resolve<T>(found);
                out[i] = Ref<T>(target);
                return target != nullptr;
            });
        }
    }

    [[nodiscard]] const nlohmann::json& Raw() const { return _fields; }
    /// The whole description of the object being built (embedded templates already merged),
    /// valid only during Deserialize; nullptr when not built from a file. Lets a component
    /// keep the description of one of its children to make copies of it later.
    [[nodiscard]] const nlohmann::json* ObjectDescription() const { return _objectDescription; }
    /// The file being built, for messages.
    [[nodiscard]] const std::string& File() const { return _context.file; }
    [[noreturn]] void Fail(const char* field, const std::string& what) const;

  private:
    template <class T>
    void Convert(const char* name, const nlohmann::json& value, T& out) const {
        try {
            detail::FromJson(value, out);
        } catch (const std::runtime_error& e) {
            Fail(name, e.what());
        }
    }

    template <class T>
    static T* Resolve(Object& found) {
        if constexpr (std::is_same_v<T, Object>) {
            return &found;
        } else {
            return found.template GetComponent<T>();
        }
    }

    void Defer(const char* name, const std::string& path,
               std::function<bool(Object&)> assign) const;

    const nlohmann::json& _fields;
    BuildContext& _context;
    const std::string& _objectPath;
    const std::string& _type;
    const nlohmann::json* _objectDescription = nullptr;
};

}  // namespace engine
