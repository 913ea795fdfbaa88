#pragma once

#include "engine/core/event.hpp"

namespace vinto::core::Managers::Tutorial {

/// One step of a tutorial: started by the TutorialManager, done when it raises CompletedEvent.
class BaseTutorialStep {
  public:
    virtual ~BaseTutorialStep() = default;

    /// Raised once the step is done; the manager moves on to the next step.
    engine::Event<> CompletedEvent;

    /// Shows the step; the base shows nothing.
    virtual void Start() {}
    /// Ends the step: raises CompletedEvent.
    virtual void Stop() { CompletedEvent.Invoke(); }
    /// Releases what the step built; the base built nothing.
    void Destroy() {}
};

}  // namespace vinto::core::Managers::Tutorial
