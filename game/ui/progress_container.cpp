/*
 * Turns the attempt count into an area and a step within it, then animates the newest step. Start
 * draws the two areas and the finished markers without animation, then StartAnimation places the
 * slider and schedules its run. The start of that run schedules AnimateNextStep, which picks the
 * marker to pop in. With 5 steps per area and 8 attempts, the area is 7 / 5 rounded down = 1 and
 * the step is 7 mod 5 = 2.
 */
#include "game/ui/progress_container.hpp"

#include <cmath>
#include <string>

#include "core/managers/game_manager.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/economy/game_dynamic_data_container.hpp"
#include "game/economy/game_static_data_container.hpp"
#include "game/match/match_registry.hpp"
#include "game/ui/progress_step.hpp"

namespace vinto::game::Ui {
namespace {

using match::Catalogue;

constexpr float kSliderDelay = 1.0f;
constexpr float kSliderSeconds = 1.0f;
constexpr double kNextStepDelay = 0.5;
constexpr const char* kStepPrefix = "StepsContainer.Step_";

int Attempts() {
    return match::God().AttemptsCount();
}

// Returns null both when the path is missing and when the element lacks the component, so callers
// check one result.
template <class T>
T* Find(engine::Transform& from, const std::string& path) {
    engine::Transform* found = engine::FindByPath(from, path);
    return found ? found->GetGameObject().GetComponent<T>() : nullptr;
}

}  // namespace

int ProgressContainer::GetStepsCount() const {
    return Catalogue().GameParams.ProgressStepsCount;
}

int ProgressContainer::GetCurrentProgress() const {
    // One is subtracted because the attempt under way isn't finished yet: with 5 steps, attempts 1
    // to 5 give area 0 and attempt 6 gives area 1. GetCurrentStep subtracts it too, which keeps
    // both values in step.
    return static_cast<int>(std::floor(static_cast<double>(Attempts() - 1) / GetStepsCount()));
}

int ProgressContainer::GetCurrentStep() const {
    return (Attempts() - 1) % GetStepsCount();
}

void ProgressContainer::Start() {
    const int progress = GetCurrentProgress();
    ShowArea("CurrentLevel", progress);
    ShowArea("NextLevel", progress + 1);
    const int step = GetCurrentStep();
    // Markers are numbered from 1, so a step of 2 completes Step_1 and Step_2 and leaves Step_3
    // for the animation; a step of 0 completes none.
    for (int i = 1; i <= step; ++i)
        ActivateStep(kStepPrefix + std::to_string(i), false);
    StartAnimation();
}

void ProgressContainer::StartAnimation() {
    const int step = GetCurrentStep();
    // Held as a float so that the divisions below keep their fraction: step 2 of 5 runs the slider
    // from 0.4 to 0.6.
    const float count = static_cast<float>(GetStepsCount());
    auto* slider = Find<engine::ui::Slider>(GetTransform(), "Slider");
    if (!slider)
        return;
    const float from = static_cast<float>(step) / count;
    const float to = static_cast<float>(step + 1) / count;
    // Set at once, because the tween doesn't move the slider until its delay has passed.
    slider->SetValue(from);
    // Bound to the slider: the tween ends with it.
    engine::tween::Tweens::Of(GetEngine())
        .Float(from, to, kSliderSeconds, [slider](float value) { slider->SetValue(value); })
        .SetDelay(kSliderDelay)
        .SetTarget(*slider)
        .OnStart([this] { Invoke(&ProgressContainer::AnimateNextStep, kNextStepDelay); });
}

void ProgressContainer::AnimateNextStep() {
    const int step = GetCurrentStep();
    // The last step has no marker of its own: with 5 steps, step 4 fills the area and activates
    // "NextLevel", while step 3 activates Step_4.
    if (step + 1 >= GetStepsCount())
        ActivateStep("NextLevel", true);
    else
        ActivateStep(kStepPrefix + std::to_string(step + 1), true);
}

void ProgressContainer::ShowArea(const char* element, int progress) {
    const auto& area = Catalogue().GetAreaConfig(progress);
    const std::string path = element;
    // Without an icon file the template's own picture stays; a picture is drawn untinted.
    if (auto* icon = Find<engine::ui::Image>(GetTransform(), path + ".Icon"); icon && area.Icon()) {
        icon->sprite = area.IconPath();
        icon->color = engine::Color{};
    }
    // Areas count from 0 internally and from 1 on screen.
    if (auto* label = Find<engine::ui::Text>(GetTransform(), path + ".Text"))
        label->SetText(std::to_string(progress + 1));
}

void ProgressContainer::ActivateStep(const std::string& path, bool animate) {
    // A path without a ProgressStep component is skipped, so a template with fewer markers than
    // steps still works.
    if (auto* marker = Find<ProgressStep>(GetTransform(), path))
        marker->Activate(animate);
}

}  // namespace vinto::game::Ui
