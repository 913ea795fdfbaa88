#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/field_reader.hpp"

namespace engine {

class BuildPlan;
class Engine;
class Object;
class Transform;
struct PlannedObject;

/// Builds objects from scene and template descriptions. An object is described as
///   {"name", "active", "tag", "layer", "position", "rotation" (Euler degrees), "scale",
///    "components": [{"type": "Name", <fields>...}], "children": [...]}
/// or as {"template": "Prefabs/X", <name/active/tag/layer/transform overrides>} to embed a copy
/// of another template (in scenes too); references written inside an embedded template find
/// the objects of that copy first. Scene roots keep their description, so Engine::Instantiate
/// can copy them. A description is first read into a BuildPlan (checked, embedded templates
/// merged, types looked up), then built from it; a plan kept can build any number of copies.
/// The whole hierarchy is built and its references resolved before any component wakes
/// (Finish), so Awake sees a complete hierarchy with its fields set.
class SceneBuilder {
  public:
    SceneBuilder(Engine& engine, std::string file);

    /// A copy of what `plan` describes; the plan must outlive this builder's Finish.
    Object& Build(const BuildPlan& plan, Transform* parent);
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
    Object& BuildObject(const PlannedObject& plan, Transform* parent, bool root);
    static void ApplyObjectFields(Object& object, const PlannedObject& plan);
    void AddComponents(Object& object, const PlannedObject& plan);

    Engine& _engine;
    BuildContext _context;
    std::vector<Object*> _built;
    Object* _current = nullptr;  // the root being built
};

}  // namespace engine
