#pragma once

#include "engine/core/component.hpp"

namespace vinto::game::Ui {

/// How far the player's attempts have come toward the next area: every ProgressStepsCount
/// attempts make one area. At its first frame it shows the current and the next area (icon and
/// number from 1: "CurrentLevel.Icon"/".Text", "NextLevel.Icon"/".Text"), completes the markers
/// "StepsContainer.Step_1" ... of the steps already made, then, after 1 s, runs the "Slider"
/// from this step to the next over 1 s and pops in the next marker (or "NextLevel" when the
/// area is complete) half a second into the run. ProgressStepsCount must be at least 1.
class ProgressContainer : public engine::Component {
  public:
    /// floor((AttemptsCount - 1) / ProgressStepsCount): the area reached, from 0.
    [[nodiscard]] int GetCurrentProgress() const;
    /// (AttemptsCount - 1) mod ProgressStepsCount: the steps made in this area.
    [[nodiscard]] int GetCurrentStep() const;
    [[nodiscard]] int GetStepsCount() const;
    void StartAnimation();
    void AnimateNextStep();

    void Start() override;

  private:
    void ShowArea(const char* element, int progress);
    void ActivateStep(const std::string& path, bool animate);
};

}  // namespace vinto::game::Ui
