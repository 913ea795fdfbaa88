#include "engine/core/scene_builder.hpp"

#include <utility>

#include "engine/core/engine.hpp"
#include "engine/core/template.hpp"

namespace engine {
namespace {

constexpr int kMaximumDepth = 64;  // guards against templates that embed themselves

const char* kObjectKeys[] = {"name",  "active",   "tag",        "layer",    "position", "rotation",
                             "scale", "template", "components", "children", "comment"};

}  // namespace

SceneBuilder::SceneBuilder(Engine& engine, std::string file) : _engine(engine) {
    _context.file = std::move(file);
    _context.resources = &engine.GetResources();
}

Object& SceneBuilder::BuildTemplate(const Template& source, Transform* parent) {
    Object& root = BuildRoot(source.root, parent);
    return root;
}

void SceneBuilder::BuildScene(const nlohmann::json& scene) {
    for (const auto& desc : scene["objects"]) {
        Object& root = BuildRoot(desc, nullptr);
        auto description = std::make_shared<Template>();
        description->path = root.name;
        description->file = _context.file;
        description->root = desc;
        root._description = std::move(description);
    }
}

Object& SceneBuilder::BuildRoot(const nlohmann::json& desc, Transform* parent) {
    _current = nullptr;
    try {
        Object& root = BuildObject(desc, parent, "", 0);
        _current = nullptr;
        _context.roots.push_back(&root.GetTransform());
        _built.push_back(&root);
        return root;
    } catch (...) {
        // Nothing half-built stays behind: not this root, nor the roots built before it.
        if (_current)
            _engine.DestroyImmediate(*_current);
        for (Object* root : _built)
            _engine.DestroyImmediate(*root);
        _built.clear();
        throw;
    }
}

void SceneBuilder::ResolveReferences() {
    try {
        for (auto& fixup : _context.fixups)
            fixup();
    } catch (...) {
        for (Object* root : _built)
            _engine.DestroyImmediate(*root);
        _built.clear();
        throw;
    }
    _context.fixups.clear();
}

void SceneBuilder::Wake() {
    for (Object* root : _built)
        _engine.WakeTree(*root);
}

Object& SceneBuilder::BuildObject(const nlohmann::json& desc, Transform* parent,
                                  const std::string& parentPath, int depth, bool embedded) {
    if (!desc.is_object())
        throw AssetError(_context.file, parentPath, "", "an object must be described by {...}");
    std::string name = "Object";
    if (desc.contains("name")) {
        if (!desc["name"].is_string())
            throw AssetError(_context.file, parentPath, "name", "expected a text");
        name = desc["name"].get<std::string>();
    }
    const std::string path = parentPath.empty() ? name : parentPath + "." + name;
    if (depth > kMaximumDepth)
        throw AssetError(_context.file, path, "template", "templates nest too deeply (a cycle?)");

    for (const auto& [key, value] : desc.items()) {
        bool known = false;
        for (const char* k : kObjectKeys)
            known = known || key == k;
        if (!known)
            throw AssetError(_context.file, path, key, "unknown object field");
    }

    if (desc.contains("template")) {
        if (!desc["template"].is_string())
            throw AssetError(_context.file, path, "template", "expected a resource path");
        const std::string templatePath = desc["template"].get<std::string>();
        TemplatePtr embedded;
        try {
            embedded = _engine.GetResources().LoadTemplate(templatePath);
        } catch (const AssetError& e) {
            throw AssetError(_context.file, path, "template", e.what());
        }
        // Build the embedded template as if its description were written here, with this
        // description's own fields as overrides.
        nlohmann::json merged = embedded->root;
        for (const auto& [key, value] : desc.items())
            if (key != "template")
                merged[key] = value;
        if (desc.contains("children") && embedded->root.contains("children")) {
            merged["children"] = embedded->root["children"];
            for (const auto& child : desc["children"])
                merged["children"].push_back(child);
        }
        if (desc.contains("components") && embedded->root.contains("components")) {
            merged["components"] = embedded->root["components"];
            for (const auto& c : desc["components"])
                merged["components"].push_back(c);
        }
        // Faults inside the embedded description are reported against its own file.
        const std::string outerFile = std::exchange(_context.file, embedded->file);
        Object& built = BuildObject(merged, parent, parentPath, depth + 1, true);
        _context.file = outerFile;
        return built;
    }

    Object& object = _engine.NewObject(std::move(name), parent);
    object._building = true;
    if (parentPath.empty())
        _current = &object;
    // A failed build is discarded with its context, so an unbalanced scope never outlives it.
    if (embedded)
        _context.scopes.push_back(&object.GetTransform());
    ApplyObjectFields(object, desc, path);
    AddComponents(object, desc, path);
    if (desc.contains("children")) {
        if (!desc["children"].is_array())
            throw AssetError(_context.file, path, "children", "expected an array of objects");
        for (const auto& child : desc["children"])
            BuildObject(child, &object.GetTransform(), path, depth + 1);
    }
    if (embedded)
        _context.scopes.pop_back();
    return object;
}

void SceneBuilder::ApplyObjectFields(Object& object, const nlohmann::json& desc,
                                     const std::string& path) {
    auto read = [&](const char* key, auto& out) {
        if (!desc.contains(key))
            return false;
        try {
            detail::FromJson(desc[key], out);
        } catch (const std::runtime_error& e) {
            throw AssetError(_context.file, path, key, e.what());
        }
        return true;
    };
    bool active = true;
    if (read("active", active)) {
        object._activeSelf = active;
        object._activeInHierarchy = active && object.ParentActive();
    }
    read("tag", object.tag);
    int layer = 0;
    if (read("layer", layer)) {
        if (layer < 0 || layer > 31)
            throw AssetError(_context.file, path, "layer", "expected 0...31");
        object.SetLayer(layer);
    }
    Vec3 position{0.0f};
    if (read("position", position))
        object.GetTransform().SetLocalPosition(position);
    Quat rotation{1, 0, 0, 0};
    if (read("rotation", rotation))
        object.GetTransform().SetLocalRotation(rotation);
    Vec3 scale{1.0f};
    if (read("scale", scale))
        object.GetTransform().SetLocalScale(scale);
}

void SceneBuilder::AddComponents(Object& object, const nlohmann::json& desc,
                                 const std::string& path) {
    if (!desc.contains("components"))
        return;
    const auto& list = desc["components"];
    if (!list.is_array())
        throw AssetError(_context.file, path, "components", "expected an array");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& entry = list[i];
        const std::string where = "components[" + std::to_string(i) + "]";
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
            throw AssetError(_context.file, path, where + ".type",
                             "expected a component type name");
        const std::string type = entry["type"].get<std::string>();
        auto component = _engine.GetComponentTypes().Create(type);
        if (!component)
            throw AssetError(_context.file, path, where + ".type",
                             "unknown component type \"" + type + "\"");
        Component& c = *component;
        object.Attach(std::move(component), false);
        FieldReader reader(entry, _context, path, type, &desc);
        bool enabled = true;
        reader.Read("enabled", enabled);
        c._enabled = enabled;
        c.Deserialize(reader);
    }
}

}  // namespace engine
