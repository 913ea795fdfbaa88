#pragma once

#include <string>

#include "engine/core/math.hpp"
#include "engine/core/subsystem.hpp"

namespace engine {

class Engine;

/// Fades the screen to a colour, loads a scene while it is covered, and fades back in, on real
/// time. `IsFading()` is the global "a fade is under way" flag. The renderer draws Overlay().
class SceneFader : public Subsystem {
  public:
    explicit SceneFader(Engine& engine) : _engine(engine) {}

    /// Starts a fade to `color`; `speed` 1 takes one second each way. Ignored while fading.
    void FadeAndLoad(const std::string& scene, Color color, float speed);
    [[nodiscard]] bool IsFading() const { return _phase != Phase::Idle; }
    /// Colour and coverage (alpha) to draw over the frame; alpha 0 when idle.
    [[nodiscard]] Color Overlay() const { return Color{_color.r, _color.g, _color.b, _alpha}; }

    void AfterUpdate() override;

  private:
    enum class Phase { Idle, FadingOut, Loading, FadingIn };

    Engine& _engine;
    Phase _phase = Phase::Idle;
    std::string _scene;
    Color _color;
    float _speed = 1.0f;
    float _alpha = 0.0f;
};

}  // namespace engine
