#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/subsystem.hpp"
#include "engine/tween/tween.hpp"

namespace engine {
class Engine;
}

namespace engine::tween {

/// What the tween engine logs: warnings and errors, or errors only.
enum class LogBehaviour { Default, ErrorsOnly };

struct Settings {
    /// Reuse the storage of ended tweens for new ones (handles stay safe either way).
    bool recycleTweens = false;
    /// An exception thrown by a getter, setter or callback kills that tween and is logged
    /// instead of leaving the frame; without safe mode it propagates out of the frame.
    bool safeMode = true;
    LogBehaviour logBehaviour = LogBehaviour::ErrorsOnly;
    Ease defaultEase = Ease::OutQuad;
};

/// The tween engine of one Engine: creates tweens and advances them once per frame, after
/// Update, routines and delayed calls. A tween created during a frame takes its first step in
/// the next one, so its duration counts whole frames from its creation, like a timed routine.
/// Start values are read when a tween starts (after its delay). Main thread only.
class Tweens final : public Subsystem {
  public:
    explicit Tweens(Engine& engine);
    ~Tweens() override;
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    /// The engine's tween engine, created on first use.
    static Tweens& Of(Engine& engine);

    void Init(const Settings& settings) { _settings = settings; }
    [[nodiscard]] const Settings& GetSettings() const { return _settings; }

    /// Tweens the value behind `getter`/`setter` from its value at the start to `endValue`.
    Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
             float duration);
    /// Tweens from `from` to `to`, handing each value to `setter`.
    Tween Float(float from, float to, float duration, std::function<void(float)> setter);
    /// Like To for an alpha: the values handed to `setter` stay within 0...1 whatever the ease.
    Tween Fade(std::function<float()> getter, std::function<void(float)> setter, float endAlpha,
               float duration);
    /// A tween that only waits: with OnComplete it is a delayed call on either clock.
    Tween Interval(float seconds);
    /// Any property: `begin` reads start values when the tween starts, `apply` gets the eased
    /// progress (0 at the start, 1 at the end; beyond both for overshooting eases).
    Tween Custom(std::function<void()> begin, std::function<void(float)> apply, float duration);
    /// An empty sequence to fill with Append, Join, AppendInterval and AppendCallback.
    Sequence NewSequence();

    /// Kills every tween bound to `target`; returns how many.
    int Kill(const Lifetime& target, bool complete = false);
    void KillAll(bool complete = false);
    /// Tweens alive, not counting those inside sequences.
    [[nodiscard]] std::size_t ActiveCount() const;

    void AfterUpdate() override;

  private:
    friend class Tween;
    friend class Sequence;
    using StatePtr = std::shared_ptr<detail::TweenState>;

    StatePtr NewState(float duration);
    void Step(detail::TweenState& state, double dt);
    bool Begin(detail::TweenState& state);
    void Goto(detail::TweenState& state, double time);
    void Render(detail::TweenState& state, int loop, double progress);
    void RenderSequence(detail::TweenState& sequence, double time, int loop, bool forward);
    void FireCallbacks(detail::TweenState& sequence, double after, double upTo);
    void PlaceChild(detail::TweenState& child, double local);
    void Finish(detail::TweenState& state);
    void KillState(detail::TweenState& state, bool complete);
    void Append(detail::TweenState& sequence, const StatePtr& child, std::uint64_t childId,
                double at);
    bool TargetAlive(detail::TweenState& state);
    template <class F>
    bool Guard(detail::TweenState& state, F&& call);
    void Compact();

    Engine& _engine;
    Settings _settings;
    std::vector<StatePtr> _active;
    std::vector<StatePtr> _pool;
    std::uint64_t _lastId = 0;
};

}  // namespace engine::tween
