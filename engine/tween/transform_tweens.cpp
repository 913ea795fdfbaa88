/*
 * Builds transform tweens out of a begin callback and an apply callback handed to the engine's
 * Tweens. To remembers a start value and writes absolute results, while By writes only the change
 * since its last step. The public functions choose the property by passing small accessors, and
 * RotateTo has its own pair because it blends quaternions.
 */
#include "engine/tween/transform_tweens.hpp"

#include <memory>

#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"
#include "engine/tween/tweens.hpp"

namespace engine::tween {

namespace {

Tweens& TweensOf(Transform& transform) {
    return Tweens::Of(transform.GetGameObject().GetEngine());
}

/// Interpolates from the value `get` reads at the start to `end`.
template <class V, class Get, class Set>
Tween To(Transform& transform, V end, float duration, Get get, Set set) {
    // The start value lives on the heap because two separate callbacks share it: the first fills
    // it once when the tween starts, the second reads it on each step and in later passes.
    auto start = std::make_shared<V>();
    Transform* t = &transform;
    return TweensOf(transform)
        .Custom([t, start, get] { *start = get(*t); },
                [t, start, end, set](float eased) { set(*t, *start + (end - *start) * eased); },
                duration)
        .SetTarget(transform.GetGameObject());
}

/// Hands `add` the share of `offset` that the progress moved since the last step.
template <class Add>
Tween By(Transform& transform, Vec3 offset, float duration, Add add) {
    auto applied = std::make_shared<float>(0.0f);
    Transform* t = &transform;
    return TweensOf(transform)
        .Custom([applied] { *applied = 0.0f; },
                [t, applied, offset, add](float eased) {
                    // With eased going from 0.25 to 0.75, half the offset is added. When a restart
                    // drops eased from 1 to 0, the share is -1 and takes the whole offset back.
                    add(*t, offset * (eased - *applied));
                    *applied = eased;
                },
                duration)
        .SetTarget(transform.GetGameObject());
}

}  // namespace

Tween MoveTo(Transform& transform, Vec3 worldPosition, float duration) {
    return To(
        transform, worldPosition, duration, [](Transform& t) { return t.Position(); },
        [](Transform& t, Vec3 v) { t.SetPosition(v); });
}

Tween LocalMoveTo(Transform& transform, Vec3 localPosition, float duration) {
    return To(
        transform, localPosition, duration, [](Transform& t) { return t.LocalPosition(); },
        [](Transform& t, Vec3 v) { t.SetLocalPosition(v); });
}

Tween MoveBy(Transform& transform, Vec3 worldOffset, float duration) {
    return By(transform, worldOffset, duration,
              [](Transform& t, Vec3 step) { t.SetPosition(t.Position() + step); });
}

Tween LocalMoveBy(Transform& transform, Vec3 localOffset, float duration) {
    return By(transform, localOffset, duration,
              [](Transform& t, Vec3 step) { t.SetLocalPosition(t.LocalPosition() + step); });
}

Tween RotateTo(Transform& transform, Vec3 worldEulerDegrees, float duration) {
    auto start = std::make_shared<Quat>();
    const Quat end = QuatFromEuler(worldEulerDegrees);
    Transform* t = &transform;
    return TweensOf(transform)
        .Custom([t, start] { *start = t->Rotation(); },
                [t, start, end](float eased) { t->SetRotation(glm::slerp(*start, end, eased)); },
                duration)
        .SetTarget(transform.GetGameObject());
}

Tween RotateBy(Transform& transform, Vec3 eulerDegrees, float duration) {
    // The angles are split before they become a rotation, so an offset of 360 really turns: eased
    // 0.25 to 0.5 is a step of 90 degrees.
    return By(transform, eulerDegrees, duration, [](Transform& t, Vec3 step) { t.Rotate(step); });
}

Tween ScaleTo(Transform& transform, Vec3 localScale, float duration) {
    return To(
        transform, localScale, duration, [](Transform& t) { return t.LocalScale(); },
        [](Transform& t, Vec3 v) { t.SetLocalScale(v); });
}

Tween ScaleBy(Transform& transform, Vec3 offset, float duration) {
    // The offset is added, not multiplied: a scale of 1 with an offset of 1 ends at 2.
    return By(transform, offset, duration,
              [](Transform& t, Vec3 step) { t.SetLocalScale(t.LocalScale() + step); });
}

}  // namespace engine::tween
