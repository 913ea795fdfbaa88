#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/routine_scheduler.hpp"

namespace engine {

class Engine;
class FieldReader;
struct Time;

/// The per-frame callbacks, one bit each: the frame loop visits a component only in the phases
/// its type overrides.
enum PhaseBit : std::uint8_t {
    kFixedUpdatePhase = 1,
    kUpdatePhase = 2,
    kLateUpdatePhase = 4,
    kAllPhases = kFixedUpdatePhase | kUpdatePhase | kLateUpdatePhase,
};
inline constexpr std::size_t kPhaseCount = 3;

/// Base of all behaviour attached to objects. Lifecycle, as called by the Engine:
/// - Awake: once, when the object is first active (inside AddComponent or Instantiate).
/// - OnEnable / OnDisable: each time the component becomes active-and-enabled or stops being so.
/// - Start: once, before the first FixedUpdate/Update after it was first enabled.
/// - FixedUpdate (each physics step), Update (each frame), LateUpdate (after all Updates).
/// - OnDestroy: once, when the component or its object is destroyed (after OnDisable).
/// Fields read from files are set by Deserialize before Awake. The constructor must not touch
/// the object: it is attached after construction.
class Component : public Lifetime {
  public:
    Component() = default;
    ~Component() override;

    [[nodiscard]] Object& GetGameObject() const { return *_object; }
    [[nodiscard]] Transform& GetTransform() const { return _object->GetTransform(); }
    [[nodiscard]] Engine& GetEngine() const { return _object->GetEngine(); }
    [[nodiscard]] const Time& GetTime() const;

    [[nodiscard]] bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    [[nodiscard]] bool IsActiveAndEnabled() const { return _enabledState; }

    /// The registered type name ("Cell"), or the C++ type name when not registered.
    [[nodiscard]] std::string_view TypeName() const;

    // Routines and delayed calls -------------------------------------------------------------
    /// Starts a routine owned by this component; it runs to its first wait before this returns.
    /// Routines stop when the component is destroyed or its object is deactivated.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    /// Calls `method` on this component after `seconds` of game time. Keyed by the method, so
    /// CancelInvoke(&T::Method) cancels every pending call of it.
    template <class C>
    void Invoke(void (C::*method)(), double seconds) {
        C* self = static_cast<C*>(this);
        Scheduler().Invoke(this, InvokeKey::Of(method), seconds,
                           [self, method] { (self->*method)(); });
    }
    template <class C>
    void InvokeRepeating(void (C::*method)(), double seconds, double repeatRate) {
        C* self = static_cast<C*>(this);
        Scheduler().InvokeRepeating(this, InvokeKey::Of(method), seconds, repeatRate,
                                    [self, method] { (self->*method)(); });
    }
    template <class C>
    void CancelInvoke(void (C::*method)()) {
        Scheduler().CancelInvoke(this, InvokeKey::Of(method));
    }
    void CancelInvoke() { Scheduler().CancelInvoke(this); }
    template <class C>
    [[nodiscard]] bool IsInvoking(void (C::*method)()) const {
        return Scheduler().IsInvoking(this, InvokeKey::Of(method));
    }
    [[nodiscard]] bool IsInvoking() const { return Scheduler().IsInvoking(this); }

    // Lifecycle callbacks ------------------------------------------------------------------
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// The application lost (true) or regained (false) focus / foreground.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    /// Reads the fields authored in a scene or template file.
    virtual void Deserialize(FieldReader& /*fields*/) {}

  private:
    friend class ComponentTypes;
    friend class Engine;
    friend class Object;
    friend class SceneBuilder;
    template <class T>
    friend T* ComponentCast(Component* component);

    RoutineScheduler& Scheduler() const;

    Object* _object = nullptr;
    std::string_view _typeName;
    bool _enabled = true;
    bool _enabledState = false;  // OnEnable called and OnDisable not yet
    bool _awoken = false;
    bool _started = false;
    bool _startQueued = false;
    bool _destroyQueued = false;
    bool _destroyed = false;
    std::uint8_t _phases = kAllPhases;  // set by whoever creates the component from its type
    std::uint32_t _typeNumber = 0;      // of its C++ type, given when it is attached
    std::size_t _slot = 0;              // index in the engine's list of all components
    std::array<std::size_t, kPhaseCount> _phaseSlots{};  // index in each phase's list
};

namespace detail {

/// A small number for each C++ type of component, the same for the whole process, handed out
/// in the order the types are first attached.
std::uint32_t ComponentTypeNumber(const std::type_info& type);

/// What a dynamic_cast from each component type (by number) to T gave: whether a component of
/// that type is a T is the same answer for every one of them, so it is asked once per type.
/// Looking components up by type is the engine's most frequent question (the UI walks up to
/// its canvas several times a frame), and a failed dynamic_cast walks the whole class tree
/// comparing type names. Main thread only, as everything that touches components.
template <class T>
std::vector<std::int8_t>& KnownCasts() {
    static std::vector<std::int8_t> known;
    return known;
}

}  // namespace detail

template <class T>
T* ComponentCast(Component* component) {
    enum : std::int8_t { kUnknown, kIs, kIsNot };
    std::vector<std::int8_t>& known = detail::KnownCasts<T>();
    const std::uint32_t type = component->_typeNumber;
    if (type >= known.size())
        known.resize(type + 1, kUnknown);
    if (known[type] == kUnknown)
        known[type] = dynamic_cast<T*>(component) ? kIs : kIsNot;
    if (known[type] == kIsNot)
        return nullptr;
    // A T that is a Component through one plain base is reached by a fixed offset; an
    // interface beside Component needs the real cast.
    if constexpr (requires { static_cast<T*>(std::declval<Component*>()); })
        return static_cast<T*>(component);
    else
        return dynamic_cast<T*>(component);
}

namespace detail {

/// Whether the type of `&T::Callback` shows a callback of T's own rather than Component's.
template <class Member>
inline constexpr bool kOverridden = !std::is_same_v<Member, void (Component::*)()>;

}  // namespace detail

/// The phases type T overrides, that is, what its components are visited for. A callback that
/// cannot be named from here (a private override, or one made ambiguous by another base) counts
/// as overridden, so a phase is never skipped by mistake.
template <class T>
constexpr std::uint8_t PhasesOf() {
    static_assert(std::is_base_of_v<Component, T>);
    std::uint8_t phases = 0;
    if constexpr (!requires { requires !detail::kOverridden<decltype(&T::FixedUpdate)>; })
        phases |= kFixedUpdatePhase;
    if constexpr (!requires { requires !detail::kOverridden<decltype(&T::Update)>; })
        phases |= kUpdatePhase;
    if constexpr (!requires { requires !detail::kOverridden<decltype(&T::LateUpdate)>; })
        phases |= kLateUpdatePhase;
    return phases;
}

}  // namespace engine
