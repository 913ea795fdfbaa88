/*
 * Keeps a scene object's effective active state in step with its own flag and its parent's, and
 * attaches its components. SetActive and AfterParentChange both lead to RefreshActiveInHierarchy,
 * which caches the result, tells the engine and descends into the children. BeforeParentChange
 * must run while the old parent is still set, or a former root would stay in the engine's root
 * list.
 */
#include "engine/core/object.hpp"

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"

namespace engine {

Object::Object(Engine& engine, std::string objectName)
    : name(std::move(objectName)), _engine(engine), _transform(*this) {}

Object::~Object() = default;

void Object::SetLayer(int layer) {
    if (_layer == layer)
        return;
    _layer = layer;
    ++_layerVersion;
    if (_transform.Watched())
        _engine.NoteWatchedChange();
}

bool Object::ParentActive() const {
    const Transform* parent = _transform.Parent();
    return !parent || parent->GetGameObject()._activeInHierarchy;
}

void Object::SetActive(bool active) {
    if (_activeSelf == active)
        return;
    _activeSelf = active;
    RefreshActiveInHierarchy();
}

// Reads the parent's cached flag, so a parent is updated before its children. Under an inactive
// parent, a child with its own flag on gets false; if it already had false, its subtree is
// skipped.
void Object::RefreshActiveInHierarchy() {
    const bool now = _activeSelf && ParentActive();
    if (now == _activeInHierarchy)
        return;
    _activeInHierarchy = now;
    // In these states the object updates its flag and passes the change down without notifying the
    // engine.
    if (_building || _destroying) {
        for (Transform* child : _transform.Children())
            child->GetGameObject().RefreshActiveInHierarchy();
        return;
    }
    if (now) {
        _engine.OnObjectActivated(*this);
    } else {
        _engine.OnObjectDeactivated(*this);
    }
    // Children follow; copy the list since callbacks may re-parent.
    const std::vector<Transform*> children = _transform.Children();
    for (Transform* child : children)
        child->GetGameObject().RefreshActiveInHierarchy();
}

void Object::BeforeParentChange() {
    if (!_transform.Parent())
        _engine.RemoveRoot(*this);
}

void Object::AfterParentChange() {
    if (!_transform.Parent())
        _engine.AddRoot(*this);
    RefreshActiveInHierarchy();
}

void Object::SetPhases(Component& component, std::uint8_t phases) {
    component._phases = phases;
}

void Object::Attach(std::unique_ptr<Component> component, bool wake) {
    Component& c = *component;
    // Owner and type are set before the engine receives the component.
    c._object = this;
    c._typeName = _engine.GetComponentTypes().NameOf(typeid(c));
    c._typeNumber = detail::ComponentTypeNumber(typeid(c));
    _components.push_back(std::move(component));
    _engine.RegisterComponent(c);
    if (wake && !_building && _activeInHierarchy)
        _engine.WakeComponent(c);
}

bool Object::SurvivesSceneLoads() const {
    const Transform* t = &_transform;
    while (t->Parent())
        t = t->Parent();
    return t->GetGameObject()._dontDestroyOnLoad;
}

std::string Object::Path() const {
    std::string path = name;
    for (const Transform* t = _transform.Parent(); t; t = t->Parent())
        path = std::string(t->Name()) + "." + path;
    return path;
}

}  // namespace engine
