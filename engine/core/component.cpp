/*
 * Connects a component to the engine its object belongs to: time, routines and enabling are all
 * passed on through the attached object, so they need a component that is already attached. Engine
 * keeps the lifecycle flags that SetEnabled reads here.
 */
#include "engine/core/component.hpp"

#include <mutex>
#include <unordered_map>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace engine {

namespace detail {

std::uint32_t ComponentTypeNumber(const std::type_info& type) {
    // Keyed by the type_info's address: should a type have two of them, it gets two numbers,
    // each with the same answers.
    static std::mutex guard;
    static std::unordered_map<const std::type_info*, std::uint32_t> numbers;
    const std::lock_guard lock(guard);
    // The size is read before the insertion, so the first type gets 0 and the next 1; a type
    // already present keeps its number.
    return numbers.try_emplace(&type, static_cast<std::uint32_t>(numbers.size())).first->second;
}

}  // namespace detail

Component::~Component() = default;

const Time& Component::GetTime() const {
    return GetEngine().GetTime();
}

RoutineScheduler& Component::Scheduler() const {
    return GetEngine().GetScheduler();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled)
        return;
    _enabled = enabled;
    // Before Awake only the flag changes; WakeComponent reads it later and enables the component
    // then.
    if (!_awoken || _destroyed)
        return;
    if (enabled && _object->ActiveInHierarchy()) {
        GetEngine().EnableComponent(*this);
    } else if (!enabled && _enabledState) {
        // Skipped when OnEnable has not run, so OnDisable stays paired with it.
        GetEngine().DisableComponent(*this);
    }
}

std::string_view Component::TypeName() const {
    return _typeName;
}

RoutineId Component::StartRoutine(Routine routine) {
    if (!_object->ActiveInHierarchy()) {
        log::Error("Routine of " + std::string(TypeName()) + " on '" + _object->Path() +
                   "' not started: the object is inactive");
        return {};
    }
    return Scheduler().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    Scheduler().Stop(id);
}

void Component::StopAllRoutines() {
    Scheduler().StopAll(this);
}

}  // namespace engine
