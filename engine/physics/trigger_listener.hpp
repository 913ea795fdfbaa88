#pragma once

namespace engine::physics {

class Collider;

/// Implemented by components that want to hear about trigger contacts on their object.
/// Calls come after the physics step (in the frame loop's AfterFixedStep), once per entry and
/// once per exit, to the active and enabled listeners of both objects of the pair: the trigger's
/// object hears about the other collider and the other object hears about the trigger.
/// A listener may destroy or deactivate anything, its own object included; the physics world
/// applies the removal after the reports of this step are delivered.
class ITriggerListener {
  public:
    virtual ~ITriggerListener() = default;
    virtual void OnTriggerEnter(Collider& other) = 0;
    /// The pair separated. Not reported when one side was disabled or destroyed instead.
    virtual void OnTriggerExit(Collider& /*other*/) {}
};

}  // namespace engine::physics
