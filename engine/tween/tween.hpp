#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/ref.hpp"
#include "engine/tween/ease.hpp"

namespace engine::tween {

namespace detail {
struct TweenState;
}

/// Which clock advances a tween: scaled game time (slows with the time scale, stops at 0) or
/// unscaled real time (runs through slow motion and pauses).
enum class Clock { Game, Real };

/// How a looping tween starts its next pass: from the start again, or back the way it came.
enum class LoopType { Restart, Yoyo };

/// A handle to one tween. Copies refer to the same tween; a handle to a tween that ended or
/// was killed (or a default-constructed one) reports !IsActive() and ignores every call, so
/// keeping one past its tween's end is safe. Setters are meant for the moment of creation;
/// they return the handle so calls chain.
class Tween {
  public:
    Tween() = default;

    [[nodiscard]] bool IsActive() const;
    /// True once the start delay has passed (the tween has started) and until it ends.
    [[nodiscard]] bool IsPlaying() const;

    Tween& SetEase(Ease ease);
    /// Seconds (of the tween's clock) before the first pass starts; loops do not repeat it.
    Tween& SetDelay(float seconds);
    /// `loops` passes in all; -1 (any negative) loops until killed, 0 counts as 1.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetUpdate(Clock clock);
    /// Binds the tween to an object or component: once that target is destroyed the tween is
    /// killed before its next step, without completing and without callbacks.
    Tween& SetTarget(const Lifetime& target);
    /// Runs once, when the delay has passed and the start values have been read.
    Tween& OnStart(std::function<void()> callback);
    /// Runs once, after the end value has been applied (also on Kill(true)).
    Tween& OnComplete(std::function<void()> callback);

    /// Stops the tween. With `complete` it first jumps to its end value (the end of its last
    /// pass; for endless loops the end of the current forward pass), firing OnStart if it never
    /// started, then OnComplete. A tween whose target is gone is only stopped. A tween inside a
    /// sequence is controlled by its sequence.
    void Kill(bool complete = false);

  protected:
    friend class Tweens;
    friend class Sequence;
    Tween(std::shared_ptr<detail::TweenState> state);
    /// The tween's state while it is alive, else nullptr.
    [[nodiscard]] detail::TweenState* Live() const;

  private:
    std::weak_ptr<detail::TweenState> _state;
    std::uint64_t _id = 0;
};

/// A timeline of tweens, intervals and callbacks, played as one tween (linear ease unless set).
/// Items are added before the sequence starts (in the frame that creates it); added tweens are
/// taken over by the sequence: their own clock is ignored and endless loops count as one pass.
class Sequence : public Tween {
  public:
    Sequence() = default;

    /// Plays `tween` after everything added so far (its delay becomes a gap before it).
    Sequence& Append(Tween tween);
    /// Plays `tween` at the same time as the last appended item.
    Sequence& Join(Tween tween);
    /// A gap of `seconds` at the end.
    Sequence& AppendInterval(float seconds);
    /// Calls `callback` when playback reaches the current end (each forward pass).
    Sequence& AppendCallback(std::function<void()> callback);

  private:
    friend class Tweens;
    using Tween::Tween;
};

}  // namespace engine::tween
