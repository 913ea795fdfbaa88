#pragma once

namespace engine {

/// An engine service driven by the frame loop (physics, tweens, camera brain, renderer...).
/// Each hook runs at a fixed point of the frame; subsystems with a lower Order() run first.
class Subsystem {
  public:
    virtual ~Subsystem() = default;

    /// Before the frame's callbacks: poll input and window events.
    virtual void BeginFrame() {}
    /// One physics step of `dt` game seconds, after every FixedUpdate of that step.
    virtual void FixedStep(float /*dt*/) {}
    /// After each physics step: report contacts and triggers.
    virtual void AfterFixedStep() {}
    /// After Update, routines and delayed calls (tweens run here).
    virtual void AfterUpdate() {}
    /// After LateUpdate (camera brain, then rendering).
    virtual void AfterLateUpdate() {}
    /// After end-of-frame routines and destruction.
    virtual void EndFrame() {}

    [[nodiscard]] virtual int Order() const { return 0; }
};

}  // namespace engine
