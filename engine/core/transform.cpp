/*
 * Keeps a tree of transforms, storing local position, rotation and scale and deriving world values
 * from them on demand. Setters change local values and then mark the transform and its descendants
 * dirty; the next matrix read rebuilds the cached world matrices up the parent chain. World
 * setters convert their argument into the parent's space and go through the local setters. A
 * parent's child list and the child's parent pointer have to change together. Name and path
 * searches walk the same child lists.
 */
#include "engine/core/transform.hpp"

#include <algorithm>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"

namespace engine {

std::string_view Transform::Name() const {
    return _object.name;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent)
        return;
    // A cycle would make every walk up the parents endless. IsChildOf also finds deeper
    // descendants, so parenting to a grandchild throws too, before anything has changed.
    if (parent && (parent == this || parent->IsChildOf(*this)))
        throw std::invalid_argument("Transform::SetParent: a transform cannot be its own ancestor");
    // Read before detaching, because all three are computed through the old parent.
    const Vec3 worldPosition = Position();
    const Quat worldRotation = Rotation();
    const Vec3 worldScale = LossyScale();
    _object.BeforeParentChange();
    DetachFromParent();
    _parent = parent;
    if (parent)
        parent->_children.push_back(this);
    _object.AfterParentChange();
    if (worldPositionStays) {
        if (parent) {
            const Quat parentRotation = parent->Rotation();
            const Vec3 parentScale = parent->LossyScale();
            _localPosition = parent->InverseTransformPoint(worldPosition);
            _localRotation = glm::normalize(glm::inverse(parentRotation) * worldRotation);
            // Divides per axis: world scale 6 under a parent scale of 2 gives local 3. An axis the
            // parent scales to 0 cannot be restored and gets 0 instead of a division by zero.
            _localScale = Vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                               parentScale.y != 0 ? worldScale.y / parentScale.y : 0,
                               parentScale.z != 0 ? worldScale.z / parentScale.z : 0);
        } else {
            _localPosition = worldPosition;
            _localRotation = worldRotation;
            _localScale = worldScale;
        }
    }
    // Needed in both cases: the local fields were written directly, and the cached matrix still
    // belongs to the old parent.
    MarkWorldDirty();
}

// Leaves the local values and the dirty flag alone, so the caller has to mark the world matrix
// dirty.
void Transform::DetachFromParent() {
    if (!_parent)
        return;
    auto& siblings = _parent->_children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    _parent = nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!_parent)
        return 0;
    const auto& siblings = _parent->_children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent)
        return;
    auto& siblings = _parent->_children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    // Clamped after the removal, so the index is the final place: in [A, B, C], moving A to 5
    // clamps to 2 and gives [B, C, A].
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

Transform* Transform::Find(std::string_view childName) const {
    for (Transform* child : _children)
        if (child->Name() == childName)
            return child;
    return nullptr;
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor)
            return true;
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent)
        t = t->_parent;
    return *t;
}

void Transform::SetLocalPosition(Vec3 value) {
    _localPosition = value;
    MarkWorldDirty();
}

void Transform::SetLocalRotation(Quat value) {
    _localRotation = glm::normalize(value);
    MarkWorldDirty();
}

void Transform::SetLocalScale(Vec3 value) {
    _localScale = value;
    MarkWorldDirty();
}

void Transform::MarkWorldDirty() {
    ++_version;
    if (_watched)
        _object.GetEngine().NoteWatchedChange();
    // Holds because reading a matrix first cleans every ancestor, so a clean transform never sits
    // below a dirty one. Repeated changes between two reads therefore don't walk the subtree
    // again.
    if (_worldDirty)
        return;  // descendants of a dirty transform are already dirty
    _worldDirty = true;
    for (Transform* child : _children)
        child->MarkWorldDirty();
}

const Mat4& Transform::LocalToWorldMatrix() const {
    if (_worldDirty) {
        // Applied right to left: scale, then rotation, then translation.
        Mat4 local = glm::translate(Mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                     glm::scale(Mat4(1.0f), _localScale);
        _world = _parent ? _parent->LocalToWorldMatrix() * local : local;
        _worldDirty = false;
    }
    return _world;
}

Mat4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

Vec3 Transform::Position() const {
    return Vec3(LocalToWorldMatrix()[3]);
}

// Multiplies the local rotations, outermost ancestor leftmost, rather than extracting them from
// the matrix, where scale is mixed in.
Quat Transform::Rotation() const {
    Quat r = _localRotation;
    for (const Transform* p = _parent; p; p = p->_parent)
        r = p->_localRotation * r;
    return r;
}

Vec3 Transform::LossyScale() const {
    Vec3 s = _localScale;
    for (const Transform* p = _parent; p; p = p->_parent)
        s *= p->_localScale;
    return s;
}

void Transform::SetPosition(Vec3 world) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(Quat world) {
    SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * world : world);
}

void Transform::SetPositionAndRotation(Vec3 world, Quat rotation) {
    SetPosition(world);
    SetRotation(rotation);
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    return Vec3(LocalToWorldMatrix() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    return Vec3(WorldToLocalMatrix() * Vec4(world, 1.0f));
}

void Transform::Rotate(Vec3 eulerDegrees) {
    // Multiplying on the right turns about the object's own axes; on the left it would turn about
    // the parent's.
    SetLocalRotation(_localRotation * QuatFromEuler(eulerDegrees));
}

void Transform::LookAt(Vec3 worldTarget, Vec3 worldUp) {
    const Vec3 direction = worldTarget - Position();
    // A target closer than about 1e-6 units gives no usable direction, so the rotation stays as it
    // is.
    if (glm::dot(direction, direction) < 1e-12f)
        return;
    SetRotation(LookRotation(direction, worldUp));
}

Transform* FindDescendant(Transform& from, std::string_view name) {
    if (from.Name() == name)
        return &from;
    for (Transform* child : from.Children())
        if (Transform* found = FindDescendant(*child, name))
            return found;
    return nullptr;
}

// For "A.B" the first pass finds A from the start, the second finds B from A. Each step keeps the
// first match without backtracking: if that A has no B below it, the result is nullptr even when
// another A has one.
Transform* FindByPath(Transform& from, std::string_view path) {
    Transform* current = &from;
    while (current) {
        const auto dot = path.find('.');
        const std::string_view head = path.substr(0, dot);
        current = FindDescendant(*current, head);
        if (dot == std::string_view::npos)
            return current;
        path.remove_prefix(dot + 1);
    }
    return nullptr;
}

}  // namespace engine
