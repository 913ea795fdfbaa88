/*
 * Keeps a body's tuning values in the component and carries changes to its Bullet body along two
 * paths. Mass, kinematic and constraint changes queue the object with the world, while velocities,
 * forces and the gravity switch act on the Bullet body at once. OnEnable obtains the simulation
 * state and queues the object, OnDisable queues it again, and OnDestroy releases the state.
 * Setters that find no state just store their value.
 */
#include "engine/physics/rigidbody.hpp"

#include <algorithm>
#include <string>

#include "engine/core/field_reader.hpp"
#include "engine/physics/internal/world_impl.hpp"

namespace engine::physics {
namespace {

constexpr float kSmallestMass = 1.0e-6f;  // Bullet treats a zero mass as immovable

struct ConstraintName {
    const char* name;
    RigidbodyConstraints value;
};
constexpr ConstraintName kConstraintNames[] = {
    {"None", RigidbodyConstraints::None},
    {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
    {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
    {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
    {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
    {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
    {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
    {"FreezePosition", RigidbodyConstraints::FreezePosition},
    {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
    {"FreezeAll", RigidbodyConstraints::FreezeAll},
};

// Accepts a bit number or a list of names. A number is masked with 126, so bits outside the known
// flags are dropped: 113 becomes 112, which is FreezeRotation. A negative or fractional number is
// not unsigned and ends in the error below.
RigidbodyConstraints ReadConstraints(const FieldReader& fields) {
    const nlohmann::json& value = fields.Raw()["constraints"];
    if (value.is_number_unsigned())
        return static_cast<RigidbodyConstraints>(
            value.get<std::uint32_t>() &
            static_cast<std::uint32_t>(RigidbodyConstraints::FreezeAll));
    if (!value.is_array())
        fields.Fail("constraints", "expected a number or a list of names");
    RigidbodyConstraints result = RigidbodyConstraints::None;
    for (const auto& item : value) {
        // A non-string item is turned into its JSON text, so the error can show it.
        const std::string name = item.is_string() ? item.get<std::string>() : item.dump();
        const auto* known = std::find_if(std::begin(kConstraintNames), std::end(kConstraintNames),
                                         [&](const ConstraintName& c) { return name == c.name; });
        if (known == std::end(kConstraintNames))
            fields.Fail("constraints", "unknown constraint " + name);
        // Order and repeats do not matter, and an empty list gives None. FreezePositionX with
        // FreezeRotation gives 2 | 112 = 114.
        result = result | known->value;
    }
    return result;
}

}  // namespace

// The cast lets const getters such as Velocity() hand this body to StateOf as a mutable object.
internal::BodyState& Rigidbody::State() const {
    auto& self = const_cast<Rigidbody&>(*this);
    return internal::WorldImpl::Of(self.GetEngine()).StateOf(self);
}

// Without a state there is nothing to update yet; the new value waits in its field until OnEnable
// queues the object.
void Rigidbody::Changed() {
    if (_state)
        internal::WorldImpl::Of(GetEngine()).QueueObject(GetGameObject());
}

void Rigidbody::SetMass(float kilograms) {
    // Clamped before the comparison, so a repeated SetMass(0) queues the object only once.
    kilograms = std::max(kilograms, kSmallestMass);
    if (_mass != kilograms) {
        _mass = kilograms;
        Changed();
    }
}

void Rigidbody::SetDrag(float drag) {
    // A negative drag would speed the body up: -2 with dt 0.02 would scale the velocity by 1.04
    // each step.
    _drag = std::max(drag, 0.0f);
}

void Rigidbody::SetAngularDrag(float drag) {
    _angularDrag = std::max(drag, 0.0f);
}

void Rigidbody::SetUseGravity(bool useGravity) {
    if (_useGravity == useGravity)
        return;
    _useGravity = useGravity;
    if (!_state)
        return;
    // Flag and vector change together. The flag stops Bullet's world from assigning its gravity to
    // the body, but a vector the body already holds would still pull it, so that is set to zero as
    // well.
    btRigidBody& body = *_state->body;
    if (useGravity) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(internal::ToBt(internal::WorldImpl::Of(GetEngine()).Settings().gravity));
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    // Bullet does not move sleeping bodies, so without this a resting body would not react to the
    // change.
    body.activate(true);
}

void Rigidbody::SetIsKinematic(bool isKinematic) {
    if (_isKinematic != isKinematic) {
        _isKinematic = isKinematic;
        Changed();
    }
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    if (_constraints != constraints) {
        _constraints = constraints;
        Changed();
    }
}

Vec3 Rigidbody::Velocity() const {
    return internal::FromBt(State().body->getLinearVelocity());
}

void Rigidbody::SetVelocity(Vec3 metresPerSecond) {
    btRigidBody& body = *State().body;
    body.setLinearVelocity(internal::ToBt(metresPerSecond));
    body.activate(true);
}

Vec3 Rigidbody::AngularVelocity() const {
    return internal::FromBt(State().body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(Vec3 radiansPerSecond) {
    btRigidBody& body = *State().body;
    body.setAngularVelocity(internal::ToBt(radiansPerSecond));
    body.activate(true);
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (_isKinematic || !IsActiveAndEnabled())
        return;
    btRigidBody& body = *State().body;
    const btVector3 f = internal::ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            body.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides a force by the mass, so multiplying first cancels it: 3 m/s² on 2 kg
            // is applied as 6 N.
            body.applyCentralForce(f * _mass);
            break;
        case ForceMode::Impulse:
            body.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // Bullet scales forces and impulses by the linear factor itself, but not a velocity
            // that is set directly. Scaling here keeps an axis with factor 0 from gaining speed.
            body.setLinearVelocity(body.getLinearVelocity() + f * body.getLinearFactor());
            break;
    }
    body.activate(true);
}

// Only records the target; nothing moves here, and a second call before the step replaces the
// first. Position and rotation have separate flags, so either can be requested alone.
void Rigidbody::MovePosition(Vec3 position) {
    internal::BodyState& state = State();
    state.moveToPosition = true;
    state.targetPosition = internal::ToBt(position);
}

void Rigidbody::MoveRotation(Quat rotation) {
    internal::BodyState& state = State();
    state.moveToRotation = true;
    // Normalized so that a quaternion that has drifted from unit length still gives a pure
    // rotation.
    state.targetRotation = internal::ToBt(glm::normalize(rotation));
}

Vec3 Rigidbody::Position() const {
    return internal::FromBt(State().ObjectPose().getOrigin());
}

Quat Rigidbody::Rotation() const {
    return internal::FromBt(State().ObjectPose().getRotation());
}

bool Rigidbody::IsSleeping() const {
    // A body that is merely about to fall asleep has another activation state and counts as awake.
    return State().body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    State().body->activate(true);
}

void Rigidbody::OnEnable() {
    internal::WorldImpl& world = internal::WorldImpl::Of(GetEngine());
    // The result is dropped; the call ensures the state is there before the object is queued.
    world.StateOf(*this);
    world.QueueObject(GetGameObject());
}

void Rigidbody::OnDisable() {
    Changed();
}

void Rigidbody::OnDestroy() {
    if (_state)
        internal::WorldImpl::Of(GetEngine()).Release(*_state);
}

void Rigidbody::Deserialize(FieldReader& fields) {
    // Writes the fields directly and queues nothing, so the mass limit from SetMass has to be
    // repeated here.
    fields.Read("mass", _mass);
    _mass = std::max(_mass, kSmallestMass);
    fields.Read("drag", _drag);
    fields.Read("angularDrag", _angularDrag);
    fields.Read("useGravity", _useGravity);
    fields.Read("isKinematic", _isKinematic);
    if (fields.Has("constraints"))
        _constraints = ReadConstraints(fields);
}

}  // namespace engine::physics
