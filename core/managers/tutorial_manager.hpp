#pragma once

#include <memory>
#include <vector>

#include "core/managers/i_base_manager.hpp"
#include "core/managers/tutorial/base_tutorial_step.hpp"
#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"

namespace vinto::core::Managers {

/// Runs tutorial steps one after another: the first step of the list is started and, once it
/// has completed, removed; then the next one. The manager owns its steps. The game defines no
/// steps yet and does not start it.
class TutorialManager : public engine::Component, public IBaseManager {
  public:
    /// Appends a step; a running tutorial reaches it after the steps before it.
    void AddStep(std::unique_ptr<Tutorial::BaseTutorialStep> step);
    /// Runs the steps in order; an empty list ends at once. No second run while one goes on.
    void StartTutorial();

    /// The step shown now, or none.
    [[nodiscard]] Tutorial::BaseTutorialStep* CurrentStep() const { return _currentStep; }
    [[nodiscard]] bool IsRunning() const;

  private:
    engine::Routine RunSteps();

    Tutorial::BaseTutorialStep* _currentStep = nullptr;
    std::vector<std::unique_ptr<Tutorial::BaseTutorialStep>> _steps;
    bool _currentStepCompleted = false;
    engine::RoutineId _routine;
};

}  // namespace vinto::core::Managers
