#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/tween/tween.hpp"

namespace engine::tween {

class Tweens;

namespace detail {

/// One entry of a sequence's timeline: a tween or a callback placed at `at` seconds.
struct SequenceItem {
    double at = 0;
    std::shared_ptr<TweenState> tween;
    std::function<void()> callback;
};

/// Everything one tween is. Owned by Tweens (or by the sequence that took it over); handles
/// hold weak references and compare `id`, which is never reused, so a recycled state never
/// answers to an old handle.
struct TweenState {
    Tweens* owner = nullptr;
    std::uint64_t id = 0;
    std::uint64_t createdFrame = 0;

    /// Reads the start values when the tween starts; then `apply` receives eased progress.
    std::function<void()> begin;
    std::function<void(float)> apply;

    float duration = 0;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    int loops = 1;  ///< < 0: endless
    LoopType loopType = LoopType::Restart;
    Clock clock = Clock::Game;
    bool bound = false;
    Ref<const Lifetime> target;
    std::function<void()> onStart;
    std::function<void()> onComplete;

    double delayElapsed = 0;
    double elapsed = 0;
    bool alive = true;
    bool started = false;
    bool finishing = false;  ///< jumping to the end: a Kill from the setter must not recurse
    bool nested = false;     ///< taken over by a sequence

    bool isSequence = false;
    std::vector<SequenceItem> items;
    double lastItemStart = 0;
    int sequenceLoop = -1;        ///< the pass whose callbacks fire now
    bool sequenceForward = true;  ///< whether that pass plays forward (only those fire)
    double sequenceTime = -1.0;   ///< how far that pass has fired its callbacks
};

}  // namespace detail
}  // namespace engine::tween
