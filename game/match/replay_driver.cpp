/*
 * Feeds a recording into a live match by moving three cursors forward: one over frame deltas, one
 * over physics inputs and one over director calls. They stand still until MatchSetUp hands over
 * the director. From then on BeginFrame makes the before-frame calls and advances the frame
 * cursor, Update makes the calls of the frame just begun, and FixedUpdate writes one recorded
 * input pair into the player's vehicle motor.
 */
#include "game/match/replay_driver.hpp"

#include "core/utils/scene_object_utils.hpp"
#include "engine/core/engine.hpp"
#include "engine/vehicle/vehicle_motor.hpp"
#include "game/level/character.hpp"
#include "game/level/horizontal_joystick.hpp"
#include "game/level/user_controller.hpp"
#include "game/match/sample_scene_manager.hpp"

namespace vinto::game::match {

void ReplayDriver::MatchSetUp(DefaultNamespace::SampleSceneManager& director) {
    _director = &director;
    _setUp = true;
    // The recording began where the recorded run's physics steps stood against its frames.
    GetEngine().SetFixedStepAccumulator(Recording.fixedStepAccumulator);
    if (Level::Character* user = director.UserCharacter())
        if (auto* hands = user->GetGameObject().GetComponent<Level::UserController>())
            hands->SetEnabled(false);
    // Nobody steers: the joystick would only say otherwise.
    if (auto* joystick = GetEngine().FindObjectOfType<Level::HorizontalJoystick>(true))
        joystick->GetGameObject().SetActive(false);
    // Whoever watches must not take the recording for a match they can steer.
    if (engine::Transform* badge =
            core::Utils::SceneObjectUtils::FindDescendentTransformByPathOnRootTransform(
                GetEngine(), "GameMenu.ReplayBadge"))
        badge->GetGameObject().SetActive(true);
}

// Turns true as soon as BeginFrame hands out the last delta, while that frame's own callbacks are
// still to run.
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
    Call(ReplayPhase::BeforeFrame, _frame);
    return Recording.frames[_frame++];
}

void ReplayDriver::Update() {
    // BeginFrame has already advanced _frame, so the running frame is _frame - 1: after the first
    // BeginFrame _frame is 1 and the calls of frame 0 are due.
    if (_setUp && _frame > 0)
        Call(ReplayPhase::DuringFrame, _frame - 1);
}

void ReplayDriver::Call(ReplayPhase phase, std::size_t frame) {
    const auto& actions = Recording.actions;
    // The cursor stops at the first action that does not match, so within one frame the
    // BeforeFrame actions must be listed ahead of the DuringFrame ones.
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

void ReplayDriver::FixedUpdate() {
    if (!_setUp || _step >= Recording.steps.size())
        return;
    // The step is used up even when the vehicle is missing below, which keeps later inputs matched
    // to their physics steps.
    const ReplayStep& step = Recording.steps[_step++];
    Level::Character* user = _director->UserCharacter();
    auto* car =
        user ? user->GetGameObject().GetComponent<engine::vehicle::VehicleMotor>() : nullptr;
    if (!car)
        return;
    car->motorInput = step.motor;
    car->steeringInput = step.steering;
}

}  // namespace vinto::game::match
