/*
 * Routes both setters and the physics step through Follow, so a newly set object takes effect
 * without waiting for the next step.
 */
#include "core/ui/widgets/offscreen_indicator.hpp"

#include "engine/core/field_reader.hpp"
#include "engine/core/object.hpp"

namespace vinto::core::UI {

void OffscreenIndicator::Deserialize(engine::FieldReader& fields) {
    fields.ReadRef("Owner", _owner);
    fields.ReadRef("Target", _target);
}

void OffscreenIndicator::SetOwner(engine::Object* owner) {
    _owner = owner;
    Follow();
}

void OffscreenIndicator::SetTarget(engine::Object* target) {
    _target = target;
    Follow();
}

void OffscreenIndicator::FixedUpdate() {
    Follow();
}

void OffscreenIndicator::Follow() {
    engine::Transform& self = GetTransform();
    // Position comes first because the direction depends on it: moving from x = 0 to x = 10 with a
    // target at x = 5 reverses the way the marker must face.
    if (engine::Object* owner = _owner.Get())
        self.SetPosition(owner->GetTransform().Position());
    if (engine::Object* target = _target.Get())
        self.LookAt(target->GetTransform().Position());
}

}  // namespace vinto::core::UI
