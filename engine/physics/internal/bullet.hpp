#pragma once
// Private to engine_physics: the only place other than its .cpp files that sees Bullet.
// Never include this from a public header.

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/math.hpp"

namespace engine::physics::internal {

inline btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 FromBt(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline btQuaternion ToBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat FromBt(const btQuaternion& q) {
    return Quat(static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()),
                static_cast<float>(q.z()));
}

}  // namespace engine::physics::internal
