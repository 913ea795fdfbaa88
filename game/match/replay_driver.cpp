/*
 * Replays a recording with two cursors, one over the frames and one over the recorded director
 * calls. MatchSetUp has to come first: until then BeginFrame hands out empty frames and Drive
 * gives no recorded input. From there BeginFrame advances the frame cursor, Update makes the calls
 * that belong inside that frame, and Drive finds its input by physics step, not by frame.
 */
#include "game/match/replay_driver.hpp"

#include "core/utils/scene_object_utils.hpp"
#include "engine/core/engine.hpp"
#include "engine/vehicle/vehicle_motor.hpp"
#include "game/level/character.hpp"
#include "game/level/horizontal_joystick.hpp"
#include "game/match/sample_scene_manager.hpp"

namespace vinto::game::match {

void ReplayDriver::MatchSetUp(DefaultNamespace::SampleSceneManager& director) {
    _director = &director;
    _setUp = true;
    // The recording began where the recorded run's physics steps stood against its frames.
    GetEngine().SetFixedStepAccumulator(Recording.fixedStepAccumulator);
    _stepAtSetUp = GetTime().fixedStepCount;
    if (Level::Character* user = director.UserCharacter())
        if (auto* car = user->GetGameObject().GetComponent<engine::vehicle::VehicleMotor>())
            car->SetDriver(this);
    // Nobody steers: the joystick would only say otherwise.
    if (auto* joystick = GetEngine().FindObjectOfType<Level::HorizontalJoystick>(true))
        joystick->GetGameObject().SetActive(false);
    // Whoever watches must not take the recording for a match they can steer.
    if (engine::Transform* badge =
            core::Utils::SceneObjectUtils::FindDescendentTransformByPathOnRootTransform(
                GetEngine(), "GameMenu.ReplayBadge"))
        badge->GetGameObject().SetActive(true);
}

bool ReplayDriver::Finished() const {
    return _setUp && _frame >= Recording.frames.size();
}

std::size_t ReplayDriver::PlayFrame() const {
    for (const ReplayAction& action : Recording.actions)
        if (action.call == ReplayCall::StartMatch)
            return action.frame;
    return 0;
}

float ReplayDriver::BeginFrame() {
    if (!_setUp || Finished())
        return 0.0f;
    // These calls go out before the cursor moves, while _frame is still the index of the frame
    // about to run. Update comes after the increment and so looks for _frame - 1.
    Call(ReplayPhase::BeforeFrame, _frame);
    return Recording.frames[_frame++];
}

void ReplayDriver::Update() {
    if (_setUp && _frame > 0)
        Call(ReplayPhase::DuringFrame, _frame - 1);
}

// Stops at the first action meant for another frame or phase and never goes back, so the actions
// must be stored in the order they were made.
void ReplayDriver::Call(ReplayPhase phase, std::size_t frame) {
    const auto& actions = Recording.actions;
    while (_action < actions.size() && actions[_action].frame == frame &&
           actions[_action].phase == phase) {
        _calling = true;
        switch (actions[_action].call) {
            case ReplayCall::StartMatch:
                _director->StartMatch();
                break;
            case ReplayCall::ShowCar:
                _director->ShowCar();
                break;
            case ReplayCall::UnShowCar:
                _director->UnShowCar();
                break;
            case ReplayCall::ActivatePunchBooster:
                _director->ActivatePunchBooster();
                break;
            case ReplayCall::ActivateJumpBooster:
                _director->ActivateJumpBooster();
                break;
        }
        _calling = false;
        ++_action;
    }
}

engine::vehicle::DriveInput ReplayDriver::Drive(const engine::vehicle::VehicleMotor&) {
    // Counted from the set-up, as the recording counted them: the first step after it is 0.
    const std::uint64_t step = GetTime().fixedStepCount - _stepAtSetUp - 1;
    // With 120 steps counted at set-up, count 121 reads entry 0. A count still at 120 wraps to the
    // largest unsigned value, fails this check and gives empty input, as does a step past the
    // recording.
    if (!_setUp || step >= Recording.steps.size())
        return {};
    const ReplayStep& recorded = Recording.steps[static_cast<std::size_t>(step)];
    return {recorded.motor, recorded.steering};
}

}  // namespace vinto::game::match
