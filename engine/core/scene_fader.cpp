/*
 * Runs a fade as a small state machine stepped once per AfterUpdate: cover the screen, request the
 * scene, wait until the load is no longer pending, then uncover.
 */
#include "engine/core/scene_fader.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"

namespace engine {

void SceneFader::FadeAndLoad(const std::string& scene, Color color, float speed) {
    if (IsFading())
        return;
    _scene = scene;
    _color = color;
    // The floor keeps the fade finite: at 0.01 each way takes 100 seconds.
    _speed = std::max(speed, 0.01f);
    _alpha = 0.0f;
    _phase = Phase::FadingOut;
}

void SceneFader::AfterUpdate() {
    // Unscaled time keeps the fade moving when timeScale is 0.
    const float step = _engine.GetTime().unscaledDeltaTime * _speed;
    switch (_phase) {
        case Phase::Idle:
            return;
        case Phase::FadingOut:
            _alpha = std::min(1.0f, _alpha + step);
            if (_alpha >= 1.0f) {
                _engine.LoadScene(_scene);  // at the end of this frame, behind a covered screen
                _phase = Phase::Loading;
            }
            return;
        case Phase::Loading:
            if (!_engine.IsSceneLoadPending())
                _phase = Phase::FadingIn;
            return;
        case Phase::FadingIn:
            _alpha = std::max(0.0f, _alpha - step);
            if (_alpha <= 0.0f)
                _phase = Phase::Idle;
            return;
    }
}

}  // namespace engine
