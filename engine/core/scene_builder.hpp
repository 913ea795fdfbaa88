#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/field_reader.hpp"

namespace engine {

class Engine;
class Object;
class Transform;
struct Template;

/// Builds objects from scene and template descriptions. An object is described as
///   {"name", "active", "tag", "layer", "position", "rotation" (Euler degrees), "scale",
///    "components": [{"type": "Name", <fields>...}], "children": [...]}
/// or as {"template": "Prefabs/X", <name/active/tag/layer/transform overrides>} to embed a copy
/// of another template (in scenes too); references written inside an embedded template find
/// the objects of that copy first. Scene roots keep their description, so Engine::Instantiate
/// can copy them. The whole hierarchy is built and its references resolved before any
/// component wakes (Finish), so Awake sees a complete hierarchy with its fields set.
class SceneBuilder {
  public:
    SceneBuilder(Engine& engine, std::string file);

    Object& BuildTemplate(const Template& source, Transform* parent);
    void BuildScene(const nlohmann::json& scene);
    /// Resolves references, then wakes every built root.
    void Finish() {
        ResolveReferences();
        Wake();
    }
    /// Paths not found in what this builder built are looked for below `root` too.
    void AlsoSearch(Transform& root) { _context.roots.push_back(&root); }
    /// Resolves the dotted references; on failure every built root is destroyed.
    void ResolveReferences();
    void Wake();

  private:
    Object& BuildRoot(const nlohmann::json& desc, Transform* parent);
    /// `embedded`: the description is a template's root copied in here, so the paths written in
    /// it are looked up in this copy first.
    Object& BuildObject(const nlohmann::json& desc, Transform* parent,
                        const std::string& parentPath, int depth, bool embedded = false);
    void ApplyObjectFields(Object& object, const nlohmann::json& desc, const std::string& path);
    void AddComponents(Object& object, const nlohmann::json& desc, const std::string& path);

    Engine& _engine;
    BuildContext _context;
    std::vector<Object*> _built;
    Object* _current = nullptr;  // the root being built
};

}  // namespace engine
