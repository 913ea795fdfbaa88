/*
 * Turns Bullet's contact manifolds into enter and exit calls on trigger listeners. Collect builds
 * a sorted, duplicate-free list of the pairs now touching, using the previous list to decide
 * whether a merely close pair still counts. Report compares the two lists, makes the new one the
 * reference and then notifies both sides of each change. Forget removes pairs whose collider state
 * is about to go away, so the stored pointers do not outlive it.
 */
#include "engine/physics/internal/triggers.hpp"

#include <algorithm>
#include <exception>
#include <iterator>
#include <string>

#include "engine/core/log.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/internal/world_impl.hpp"
#include "engine/physics/trigger_listener.hpp"

namespace engine::physics::internal {
namespace {

constexpr std::size_t kReservedPairs = 256;

bool IsActive(const ColliderState& state) {
    return state.owner && state.owner->IsActiveAndEnabled();
}

}  // namespace

TriggerTracker::TriggerTracker() {
    _inside.reserve(kReservedPairs);
    _current.reserve(kReservedPairs);
    _entered.reserve(kReservedPairs);
    _exited.reserve(kReservedPairs);
}

bool TriggerTracker::WasInside(std::uint64_t key) const {
    // Binary search, so `_inside` must stay sorted by key.
    auto it = std::lower_bound(_inside.begin(), _inside.end(), key,
                               [](const Pair& pair, std::uint64_t k) { return pair.key < k; });
    return it != _inside.end() && it->key == key;
}

void TriggerTracker::Collect(btDispatcher& dispatcher) {
    _current.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const int points = manifold->getNumContacts();
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        // Two objects that both respond to contact are an ordinary solid collision, not a trigger
        // overlap.
        if (points == 0 || (a->hasContactResponse() && b->hasContactResponse()))
            continue;
        // Every point is examined because the points of one manifold can belong to different parts
        // of a compound body.
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            ColliderState* first = WorldImpl::LiveCollider(a, point.m_index0);
            ColliderState* second = WorldImpl::LiveCollider(b, point.m_index1);
            if (!first || !second)
                continue;
            // The trigger goes first; of two triggers, the older one.
            const bool firstIsTrigger =
                !a->hasContactResponse() && (b->hasContactResponse() || first->id < second->id);
            ColliderState* trigger = firstIsTrigger ? first : second;
            ColliderState* other = firstIsTrigger ? second : first;
            // The trigger's id fills the upper 32 bits: trigger 3 and other 7 give 12884901895. A
            // fixed order of the two keeps the key the same from step to step.
            const std::uint64_t key = (std::uint64_t{trigger->id} << 32) | other->id;
            // A point at distance 0.01 keeps a known pair inside but does not start a new one.
            if (point.getDistance() <= 0 || WasInside(key))
                _current.push_back({key, trigger, other});
        }
    }
    // Several points may yield the same pair. Sorting puts the duplicates side by side for unique,
    // and gives set_difference and WasInside the order they need.
    std::sort(_current.begin(), _current.end(),
              [](const Pair& x, const Pair& y) { return x.key < y.key; });
    _current.erase(std::unique(_current.begin(), _current.end(),
                               [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                   _current.end());
}

// Needs a Collect before each call: `_current` is left empty at the end, so a second Report in a
// row would treat every pair as exited.
void TriggerTracker::Report() {
    _entered.clear();
    _exited.clear();
    auto byKey = [](const Pair& x, const Pair& y) { return x.key < y.key; };
    // If pairs 1 and 2 were inside and 2 and 3 are current, 3 has entered and 1 has exited.
    std::set_difference(_current.begin(), _current.end(), _inside.begin(), _inside.end(),
                        std::back_inserter(_entered), byKey);
    std::set_difference(_inside.begin(), _inside.end(), _current.begin(), _current.end(),
                        std::back_inserter(_exited), byKey);
    // Swapping keeps both buffers' capacity, and the new reference is in place before any listener
    // runs.
    std::swap(_inside, _current);
    _current.clear();

    for (const Pair& pair : _exited) {
        Notify(*pair.trigger, *pair.other, false);
        Notify(*pair.other, *pair.trigger, false);
    }
    for (const Pair& pair : _entered) {
        Notify(*pair.trigger, *pair.other, true);
        Notify(*pair.other, *pair.trigger, true);
    }
}

void TriggerTracker::Forget(const ColliderState& state) {
    // Erasing keeps the remaining order, so the list stays sorted; no exit is reported for the
    // dropped pairs.
    std::erase_if(_inside,
                  [&](const Pair& pair) { return pair.trigger == &state || pair.other == &state; });
}

void TriggerTracker::Notify(ColliderState& self, ColliderState& other, bool enter) {
    if (!IsActive(self) || !IsActive(other))
        return;
    Object& object = self.owner->GetGameObject();
    // Index loop with a fresh size: a listener may add components. Every call may destroy
    // either object, so both sides are checked again before the object is touched.
    for (std::size_t i = 0;; ++i) {
        // The activity checks must come first, because `object` may be gone once `self` has lost
        // its owner.
        if (!IsActive(self) || !IsActive(other) || i >= object.Components().size())
            return;
        Component* component = object.Components()[i].get();
        auto* listener = dynamic_cast<ITriggerListener*>(component);
        if (!listener || !component->IsActiveAndEnabled())
            continue;
        // Read before the call, since the listener may destroy its own component and the error
        // message still needs the name.
        const std::string_view type = component->TypeName();
        // A listener that throws a standard exception is logged, and the remaining components are
        // still notified.
        try {
            if (enter) {
                listener->OnTriggerEnter(*other.owner);
            } else {
                listener->OnTriggerExit(*other.owner);
            }
        } catch (const std::exception& e) {
            log::Error(std::string(enter ? "OnTriggerEnter" : "OnTriggerExit") + " of " +
                       std::string(type) + " failed: " + e.what());
        }
    }
}

}  // namespace engine::physics::internal
