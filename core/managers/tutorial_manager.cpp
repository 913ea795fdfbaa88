/*
 * Works through a queue of steps in a coroutine that empties the list from the front. A step's
 * completion event only sets a flag; the coroutine waits for that flag, then unsubscribes and
 * destroys the step. The list is checked again each round, so steps appended meanwhile are also
 * run.
 */
#include "core/managers/tutorial_manager.hpp"

#include <utility>

#include "engine/core/engine.hpp"

namespace vinto::core::Managers {

void TutorialManager::AddStep(std::unique_ptr<Tutorial::BaseTutorialStep> step) {
    _steps.push_back(std::move(step));
}

bool TutorialManager::IsRunning() const {
    return GetEngine().GetScheduler().IsRunning(_routine);
}

void TutorialManager::StartTutorial() {
    if (IsRunning())
        return;
    _routine = StartRoutine(RunSteps());
}

engine::Routine TutorialManager::RunSteps() {
    while (!_steps.empty()) {
        _currentStep = _steps.front().get();
        _currentStepCompleted = false;
        // Subscribed before Start, so a step that completes inside its own Start is noticed too:
        // the flag is then already set when the wait begins.
        const engine::SubscriptionId subscription =
            _currentStep->CompletedEvent.Subscribe([this] { _currentStepCompleted = true; });
        _currentStep->Start();
        // The step is removed from the routine, never from inside its own event: the event must
        // outlive its raise.
        co_await engine::WaitUntil{[this] { return _currentStepCompleted; }};
        _currentStep->CompletedEvent.Unsubscribe(subscription);
        // Cleared before the erase destroys the step, so CurrentStep() does not hand out a
        // dangling pointer.
        _currentStep = nullptr;
        _steps.erase(_steps.begin());
    }
}

}  // namespace vinto::core::Managers
