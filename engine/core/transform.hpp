#pragma once

#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

class Object;

/// Position, rotation and scale of an object relative to its parent, and the hierarchy itself.
/// Every Object owns exactly one Transform; children are owned by the engine, not the parent.
/// World values are cached and recomputed only after a change above or at this transform.
class Transform {
  public:
    explicit Transform(Object& owner) : _object(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    [[nodiscard]] Object& GetGameObject() const { return _object; }
    [[nodiscard]] std::string_view Name() const;

    // Hierarchy ---------------------------------------------------------------------------
    [[nodiscard]] Transform* Parent() const { return _parent; }
    /// Re-parents this transform (nullptr: make it a root). With `worldPositionStays` the world
    /// position, rotation and scale are kept; otherwise the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    [[nodiscard]] const std::vector<Transform*>& Children() const { return _children; }
    [[nodiscard]] int ChildCount() const { return static_cast<int>(_children.size()); }
    [[nodiscard]] Transform* GetChild(int index) const { return _children.at(index); }
    [[nodiscard]] int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    /// The direct child with this name, or nullptr.
    [[nodiscard]] Transform* Find(std::string_view childName) const;
    [[nodiscard]] bool IsChildOf(const Transform& ancestor) const;
    [[nodiscard]] Transform& Root();

    // Local values ------------------------------------------------------------------------
    [[nodiscard]] Vec3 LocalPosition() const { return _localPosition; }
    [[nodiscard]] Quat LocalRotation() const { return _localRotation; }
    [[nodiscard]] Vec3 LocalScale() const { return _localScale; }
    [[nodiscard]] Vec3 LocalEulerAngles() const { return EulerFromQuat(_localRotation); }
    void SetLocalPosition(Vec3 value);
    void SetLocalRotation(Quat value);
    void SetLocalScale(Vec3 value);
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

    // World values ------------------------------------------------------------------------
    [[nodiscard]] Vec3 Position() const;
    [[nodiscard]] Quat Rotation() const;
    [[nodiscard]] Vec3 LossyScale() const;
    [[nodiscard]] Vec3 EulerAngles() const { return EulerFromQuat(Rotation()); }
    void SetPosition(Vec3 world);
    void SetRotation(Quat world);
    void SetEulerAngles(Vec3 degrees) { SetRotation(QuatFromEuler(degrees)); }
    void SetPositionAndRotation(Vec3 world, Quat rotation);

    [[nodiscard]] const Mat4& LocalToWorldMatrix() const;
    [[nodiscard]] Mat4 WorldToLocalMatrix() const;
    [[nodiscard]] Vec3 Forward() const { return Rotation() * kForward; }
    [[nodiscard]] Vec3 Right() const { return Rotation() * kRight; }
    [[nodiscard]] Vec3 Up() const { return Rotation() * kUp; }
    void SetForward(Vec3 forward) { SetRotation(LookRotation(forward)); }

    [[nodiscard]] Vec3 TransformPoint(Vec3 local) const;
    [[nodiscard]] Vec3 InverseTransformPoint(Vec3 world) const;
    [[nodiscard]] Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
    [[nodiscard]] Vec3 InverseTransformDirection(Vec3 world) const {
        return glm::inverse(Rotation()) * world;
    }

    /// Rotates by Euler angles in degrees about the object's own axes.
    void Rotate(Vec3 eulerDegrees);
    /// Moves by a world-space offset.
    void Translate(Vec3 worldOffset) { SetPosition(Position() + worldOffset); }
    void LookAt(Vec3 worldTarget, Vec3 worldUp = kUp);

    /// Increments whenever the world matrix of this transform may have changed.
    [[nodiscard]] std::uint32_t Version() const { return _version; }
    /// From now on, every change that may move this transform in the world (its own, its
    /// parent's, a new parent) and every change of its object's layer also counts in
    /// Engine::WatchedChanges(): whoever keeps copies of many transforms (physics and its static
    /// colliders) learns with one number whether any of them needs a look.
    void Watch() { _watched = true; }
    [[nodiscard]] bool Watched() const { return _watched; }

  private:
    friend class Engine;
    void MarkWorldDirty();
    void DetachFromParent();

    Object& _object;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vec3 _localPosition{0.0f};
    Quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 _localScale{1.0f};
    mutable Mat4 _world{1.0f};
    mutable bool _worldDirty = true;
    std::uint32_t _version = 0;
    bool _watched = false;
};

/// Depth-first, pre-order search for a descendant (or `from` itself) with exactly this name.
Transform* FindDescendant(Transform& from, std::string_view name);
/// Dotted path ("GameMenu.CharactersCount"): each name is searched with FindDescendant from the
/// object the previous name found. nullptr if any step finds nothing.
Transform* FindByPath(Transform& from, std::string_view path);

}  // namespace engine
