#pragma once

namespace engine::tween {

/// Easing curves: each maps the normalised time of one pass (0...1) to progress, with
/// f(0) = 0 and f(1) = 1. `Default` stands for the engine's default ease (OutQuad unless the
/// settings name another), resolved when a tween is created.
enum class Ease { Default, Linear, OutSine, OutQuad, OutElastic };

/// Progress of `ease` at normalised time `t` (clamped to 0...1). OutElastic overshoots 1 and
/// rings back before settling. `Default` evaluates as OutQuad.
float Evaluate(Ease ease, float t);

}  // namespace engine::tween
