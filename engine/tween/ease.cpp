/*
 * Maps normalised time to eased progress with closed formulas that keep no state.
 */
#include "engine/tween/ease.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::tween {

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutSine:
            return std::sin(t * std::numbers::pi_v<float> / 2.0f);
        case Ease::OutElastic: {
            // Exact end points: the exponential tail never quite reaches 1 on its own.
            if (t <= 0.0f || t >= 1.0f)
                return t;
            constexpr float kPeriod = 2.0f * std::numbers::pi_v<float> / 3.0f;
            // At t = 0 the sine is -1 and the sum 0; at t = 0.075 the sine is 0, so the curve
            // first reaches 1 there.
            return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * kPeriod) + 1.0f;
        }
        case Ease::Default:
        case Ease::OutQuad:
            break;
    }
    // OutQuad: t = 0.5 gives 0.75.
    return t * (2.0f - t);
}

}  // namespace engine::tween
