#pragma once

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"

namespace vinto::core::Utils {

/// A component of which only one may live. The first one created becomes `instance`, survives
/// scene loads and runs its start-up routine Instantiate(); any later one removes itself.
template <class T>
class SingletonBehaviour : public engine::Component {
  public:
    /// The live instance, or nullptr before the first one exists (or after it was destroyed).
    static T* instance() { return _instance.Get(); }

    void Awake() override {
        T* self = static_cast<T*>(this);
        if (_instance && _instance.Get() != self) {
            GetEngine().Destroy(*this);
        } else {
            _instance = engine::Ref<T>(self);
            StartRoutine(Instantiate());
        }
        if (T* live = _instance.Get())
            GetEngine().DontDestroyOnLoad(live->GetGameObject());
    }

    /// Start-up routine of the single instance; the base waits one frame.
    virtual engine::Routine Instantiate() { co_await engine::WaitNextFrame{}; }

  protected:
    static void SetInstance(T* value) { _instance = engine::Ref<T>(value); }

  private:
    static inline engine::Ref<T> _instance;
};

}  // namespace vinto::core::Utils
