#pragma once
// Private to engine_physics: which trigger volumes overlap which colliders, step by step.

#include <cstdint>
#include <vector>

class btDispatcher;

namespace engine::physics::internal {

struct ColliderState;

/// Pairs (trigger, other collider) are read from the contact manifolds after each step. A pair
/// enters when the two really overlap (a contact at distance <= 0) and stays inside until Bullet
/// drops their last contact (separated by more than its contact threshold), so a resting body
/// at a trigger's boundary does not flicker in and out. The vectors keep their capacity: a
/// step allocates nothing once the usual number of pairs has been seen.
class TriggerTracker {
  public:
    TriggerTracker();

    /// Rebuilds the current pairs from the manifolds; Bullet must not be stepping.
    void Collect(btDispatcher& dispatcher);
    /// Tells listeners about pairs that entered or left since the previous Report. Listeners may
    /// disable or destroy anything: states live on until the world's next flush.
    void Report();
    /// Drops the pairs of a state that is about to be deleted.
    void Forget(const ColliderState& state);

  private:
    struct Pair {
        std::uint64_t key;
        ColliderState* trigger;
        ColliderState* other;
    };
    [[nodiscard]] bool WasInside(std::uint64_t key) const;
    static void Notify(ColliderState& self, ColliderState& other, bool enter);

    std::vector<Pair> _inside;  ///< as of the last Report, sorted by key
    std::vector<Pair> _current;
    std::vector<Pair> _entered;
    std::vector<Pair> _exited;
};

}  // namespace engine::physics::internal
