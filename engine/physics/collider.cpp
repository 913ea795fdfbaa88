/*
 * Turns property edits and life-cycle events into requests on the physics world's queue instead of
 * changing the world on the spot. OnEnable asks the world for this collider's state and queues its
 * object; later edits do so only while _state is set, and OnDestroy releases it.
 */
#include "engine/physics/collider.hpp"

#include "engine/core/field_reader.hpp"
#include "engine/physics/internal/world_impl.hpp"
#include "engine/physics/rigidbody.hpp"

namespace engine::physics {

void Collider::SetIsTrigger(bool isTrigger) {
    if (_isTrigger != isTrigger) {
        _isTrigger = isTrigger;
        Changed();
    }
}

void Collider::SetCenter(Vec3 center) {
    if (_center != center) {
        _center = center;
        ShapeChanged();
    }
}

void Collider::SetFriction(float friction) {
    if (_friction != friction) {
        _friction = friction;
        Changed();
    }
}

void Collider::SetBounciness(float bounciness) {
    if (_bounciness != bounciness) {
        _bounciness = bounciness;
        Changed();
    }
}

Rigidbody* Collider::AttachedRigidbody() const {
    Rigidbody* body = GetGameObject().GetComponent<Rigidbody>();
    return body && body->IsActiveAndEnabled() ? body : nullptr;
}

void Collider::OnEnable() {
    internal::WorldImpl& world = internal::WorldImpl::Of(GetEngine());
    world.StateOf(*this);
    world.QueueObject(GetGameObject());
}

void Collider::OnDisable() {
    Changed();
}

void Collider::OnDestroy() {
    if (_state)
        internal::WorldImpl::Of(GetEngine()).Release(*_state);
}

void Collider::Deserialize(FieldReader& fields) {
    fields.Read("isTrigger", _isTrigger);
    fields.Read("center", _center);
    fields.Read("friction", _friction);
    fields.Read("bounciness", _bounciness);
}

// The dirty flag is set before queuing. Edits to the geometry come through here; trigger, friction
// and bounciness edits call Changed alone and leave the flag as it was.
void Collider::ShapeChanged() {
    if (_state)
        _state->shapeDirty = true;
    Changed();
}

void Collider::Changed() {
    if (_state)
        internal::WorldImpl::Of(GetEngine()).QueueObject(GetGameObject());
}

}  // namespace engine::physics
