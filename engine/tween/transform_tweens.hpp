#pragma once

#include "engine/core/math.hpp"
#include "engine/tween/tween.hpp"

namespace engine {
class Transform;
}

namespace engine::tween {

// Tweens of a transform, on its engine's Tweens. Each is bound to the transform's object, so
// destroying the object kills them. "To" tweens read the start at the start and interpolate;
// "By" tweens add their offset step by step, so they combine with other motion and a restart
// loop jumps back by the offset.

Tween MoveTo(Transform& transform, Vec3 worldPosition, float duration);
Tween LocalMoveTo(Transform& transform, Vec3 localPosition, float duration);
Tween MoveBy(Transform& transform, Vec3 worldOffset, float duration);
Tween LocalMoveBy(Transform& transform, Vec3 localOffset, float duration);
/// To a world rotation given in Euler degrees, along the shortest arc.
Tween RotateTo(Transform& transform, Vec3 worldEulerDegrees, float duration);
/// By Euler degrees about the object's own axes (a half turn of 180 is a half turn).
Tween RotateBy(Transform& transform, Vec3 eulerDegrees, float duration);
Tween ScaleTo(Transform& transform, Vec3 localScale, float duration);
Tween ScaleBy(Transform& transform, Vec3 offset, float duration);

}  // namespace engine::tween
