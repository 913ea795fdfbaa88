#include "engine/core/scene_builder.hpp"

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/build_plan.hpp"
#include "engine/core/engine.hpp"

namespace engine {

SceneBuilder::SceneBuilder(Engine& engine, std::string file) : _engine(engine) {
    _context.file = std::move(file);
    _context.resources = &engine.GetResources();
}

Object& SceneBuilder::Build(const BuildPlan& plan, Transform* parent) {
    _current = nullptr;
    try {
        Object& root = BuildObject(plan.Root(), parent, true);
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

void SceneBuilder::BuildScene(const nlohmann::json& scene) {
    // Every root is read before any is built, so a fault anywhere leaves nothing behind; each
    // root keeps its plan, so Engine::Instantiate can copy it.
    std::vector<BuildPlanPtr> plans;
    for (const auto& desc : scene["objects"])
        plans.push_back(std::make_shared<const BuildPlan>(desc, BuildPlan::Description::Kept,
                                                          _context.file, _engine.GetResources(),
                                                          _engine.GetComponentTypes()));
    for (BuildPlanPtr& plan : plans) {
        Object& root = Build(*plan, nullptr);
        root._plan = std::move(plan);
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
    // Cleared so that a second call does not run them again.
    _context.fixups.clear();
}

void SceneBuilder::Wake() {
    for (Object* root : _built)
        _engine.WakeTree(*root);
}

Object& SceneBuilder::BuildObject(const PlannedObject& plan, Transform* parent, bool root) {
    Object& object = _engine.NewObject(plan.name, parent);
    object._building = true;
    if (root)
        _current = &object;
    // Faults inside an embedded template are reported against its own file, and the paths
    // written in it mean the objects of this copy first. A failed build is discarded with its
    // context, so an unbalanced scope never outlives it.
    std::string outerFile;
    if (plan.embedded) {
        outerFile = std::exchange(_context.file, plan.file);
        _context.scopes.push_back(&object.GetTransform());
    }
    ApplyObjectFields(object, plan);
    AddComponents(object, plan);
    for (const PlannedObject& child : plan.children)
        BuildObject(child, &object.GetTransform(), false);
    if (plan.embedded) {
        _context.scopes.pop_back();
        _context.file = std::move(outerFile);
    }
    return object;
}

void SceneBuilder::ApplyObjectFields(Object& object, const PlannedObject& plan) {
    if (plan.active) {
        object._activeSelf = *plan.active;
        object._activeInHierarchy = *plan.active && object.ParentActive();
    }
    if (plan.tag)
        object.tag = *plan.tag;
    if (plan.layer)
        object.SetLayer(*plan.layer);
    if (plan.position)
        object.GetTransform().SetLocalPosition(*plan.position);
    if (plan.rotation)
        object.GetTransform().SetLocalRotation(*plan.rotation);
    if (plan.scale)
        object.GetTransform().SetLocalScale(*plan.scale);
}

void SceneBuilder::AddComponents(Object& object, const PlannedObject& plan) {
    for (const PlannedComponent& planned : plan.components) {
        auto component = ComponentTypes::Create(*planned.kind);
        Component& c = *component;
        object.Attach(std::move(component), false);
        c._enabled = planned.enabled;
        FieldReader reader(*planned.fields, _context, plan.path, planned.type, plan.description);
        c.Deserialize(reader);
    }
}

}  // namespace engine
