/*
 * Runs the engine: it owns the objects and subsystems, builds scenes and copies, and drives each
 * component from Awake to OnDestroy. Tick is the centre, taking the clock, starts, fixed steps,
 * updates, routines, destruction and a pending scene load in a fixed order. Components sit in one
 * list of all and in one list per phase, each remembering its own positions. Destruction only
 * blanks those positions, so loops that are running keep their indexes, and Tick closes the gaps
 * once the phases are over. Exceptions from callbacks are logged, and the first AssetError among
 * them is thrown again at the end of the tick.
 */
#include "engine/core/engine.hpp"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "engine/core/asset_error.hpp"
#include "engine/core/build_plan.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_builder.hpp"
#include "engine/core/template.hpp"

namespace engine {

namespace detail {

std::uint32_t SubsystemTypeNumber(const std::type_index& type) {
    static std::mutex guard;  // numbered once per type, so the lock costs nothing
    static std::unordered_map<std::type_index, std::uint32_t> numbers;
    const std::lock_guard lock(guard);
    return numbers.try_emplace(type, static_cast<std::uint32_t>(numbers.size())).first->second;
}

}  // namespace detail

namespace {

// The phases in the order of Component's phase bits.
constexpr std::size_t kFixedUpdateIndex = 0;
constexpr std::size_t kUpdateIndex = 1;
constexpr std::size_t kLateUpdateIndex = 2;
constexpr std::array<void (Component::*)(), kPhaseCount> kPhaseCallbacks{
    &Component::FixedUpdate, &Component::Update, &Component::LateUpdate};
constexpr std::array<const char*, kPhaseCount> kPhaseNames{"FixedUpdate", "Update", "LateUpdate"};

// Bit i stands for phase i: phases of 6 (binary 110) means Update and LateUpdate, but not
// FixedUpdate.
constexpr bool HasPhase(std::uint8_t phases, std::size_t index) {
    return (phases & (1u << index)) != 0;
}

std::int64_t SystemNowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

PrefsStore OpenPrefs(const EngineConfig& config) {
    if (config.dataDir.empty())
        return PrefsStore();
    return PrefsStore(config.dataDir / "prefs.json");
}

}  // namespace

Engine::Engine(EngineConfig config)
    : _config(std::move(config)),
      _random(_config.seed),
      _resources(_config.assetDir),
      _prefs(OpenPrefs(_config)),
      _scheduler(_time) {
    // A headless run starts from a constant and Tick advances it by the given deltas, so equal
    // deltas give equal clock readings.
    _time.utcNowMicros = _config.headless ? kVirtualClockStartMicros : SystemNowMicros();
}

Engine::~Engine() {
    _tearingDown = true;
    // Destroy scene objects, then survivors, roots last-first so children see parents alive.
    while (!_sceneRoots.empty())
        DestroyImmediate(*_sceneRoots.back());
    // The list is read afresh on each pass, since DestroyTree takes the root out of it and
    // OnDestroy may change it further.
    while (!_persistentRoots.empty())
        DestroyImmediate(*_persistentRoots.back());
    // Subsystems go after all the objects, so OnDisable and OnDestroy can still use them.
    _subsystems.clear();
    _pendingSubsystems.clear();
}

void Engine::InsertSubsystem(std::uint32_t type, std::unique_ptr<Subsystem> system) {
    const int order = system->Order();
    if (_subsystemPhaseDepth > 0) {
        // A hook is running over the list: join it once that phase is over.
        _pendingSubsystems.push_back(SubsystemEntry{type, std::move(system)});
        return;
    }
    // Keeps the list sorted by Order, with equal orders in the order they were added: a new 10
    // joining 0, 10, 20 lands between the 10 and the 20.
    auto at = std::find_if(_subsystems.begin(), _subsystems.end(),
                           [&](const SubsystemEntry& e) { return e.system->Order() > order; });
    _subsystems.insert(at, SubsystemEntry{type, std::move(system)});
}

// Objects ---------------------------------------------------------------------------------------

Object& Engine::NewObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<Object>(*this, std::move(name));
    Object& object = *owned;
    // The object's place in the owning list, which lets DestroyTree remove it without a search. It
    // has to be kept right whenever an entry moves.
    object._index = _objects.size();
    _objects.push_back(std::move(owned));
    if (parent) {
        object._transform._parent = parent;
        parent->_children.push_back(&object._transform);
        object._activeInHierarchy = parent->GetGameObject()._activeInHierarchy;
    } else {
        AddRoot(object);
    }
    return object;
}

Object& Engine::CreateObject(std::string name, Transform* parent) {
    return NewObject(std::move(name), parent);
}

std::shared_ptr<const BuildPlan> Engine::PlanOf(const Template& source) {
    // A template loaded from the resources never changes and lives as long as this engine, so
    // its plan is kept; any other description may be edited between copies, and is read anew.
    if (!_resources.Holds(source))
        return std::make_shared<const BuildPlan>(source.root, BuildPlan::Description::Borrowed,
                                                 source.file, _resources, _types);
    // Keyed by the template's address. If making the plan throws, the entry stays null and the
    // next call tries again.
    BuildPlanPtr& kept = _plans[&source];
    if (!kept)
        kept = std::make_shared<const BuildPlan>(source.root, BuildPlan::Description::Kept,
                                                 source.file, _resources, _types);
    return kept;
}

Object& Engine::Instantiate(const Template& source, Transform* parent) {
    const BuildPlanPtr plan = PlanOf(source);
    SceneBuilder builder(*this, source.file);
    Object& root = builder.Build(*plan, parent);
    builder.Finish();
    return root;
}

Object& Engine::Instantiate(const Template& source, Vec3 position, Quat rotation,
                            Transform* parent) {
    const BuildPlanPtr plan = PlanOf(source);
    SceneBuilder builder(*this, source.file);
    Object& root = builder.Build(*plan, parent);
    // The pose is set between Build and Finish, so whatever Finish runs already sees the object in
    // its place.
    root.GetTransform().SetPositionAndRotation(position, rotation);
    builder.Finish();
    return root;
}

Object& Engine::Instantiate(const Object& original, Transform* parent) {
    if (!original._plan)
        throw std::invalid_argument("Instantiate: \"" + original.name +
                                    "\" is not a root built from a scene file");
    // Keeps the description alive should the build destroy the original.
    const BuildPlanPtr plan = original._plan;
    // The copy comes from the stored description alone. Changes made to the original since it was
    // built, such as a new position or added components, are not carried over.
    SceneBuilder builder(*this, plan->File());
    Object& root = builder.Build(*plan, parent);
    // The description was written among the scene's objects: its paths may name them.
    for (Object* sceneRoot : _sceneRoots)
        if (sceneRoot != &root)
            builder.AlsoSearch(sceneRoot->GetTransform());
    builder.Finish();
    return root;
}

void Engine::AddRoot(Object& object) {
    if (object._dontDestroyOnLoad) {
        _persistentRoots.push_back(&object);
    } else {
        _sceneRoots.push_back(&object);
    }
}

void Engine::RemoveRoot(Object& object) {
    // Searches both lists, so the result does not depend on the root's current flag; an object in
    // neither list changes nothing.
    for (auto* roots : {&_sceneRoots, &_persistentRoots}) {
        auto it = std::find(roots->begin(), roots->end(), &object);
        if (it != roots->end())
            roots->erase(it);
    }
}

void Engine::DontDestroyOnLoad(Object& object) {
    // Survival is decided for a whole tree, so asking for a child keeps its root and everything
    // under it.
    Object& root = object.GetTransform().Root().GetGameObject();
    if (root._dontDestroyOnLoad)
        return;
    RemoveRoot(root);
    // The flag has to change before AddRoot, which picks the list by it; otherwise the root would
    // go back among the scene roots.
    root._dontDestroyOnLoad = true;
    AddRoot(root);
}

void Engine::Destroy(Object& object) {
    if (object._destroyQueued || object._destroying)
        return;
    // Marks the object so that a second request is not queued. The object stays fully alive until
    // RunDestroyQueue, late in the tick.
    object._destroyQueued = true;
    _destroyObjects.emplace_back(&object);
}

void Engine::Destroy(Component& component) {
    if (component._destroyQueued || component._destroyed)
        return;
    component._destroyQueued = true;
    _destroyComponents.emplace_back(&component);
}

void Engine::DestroyImmediate(Object& object) {
    if (object._destroying)
        return;
    DestroyTree(object);
}

void Engine::DestroyImmediate(Component& component) {
    if (component._destroyed)
        return;
    Object& owner = *component._object;
    DestroyComponentNow(component);
    auto& list = owner._components;
    // Looked up only after OnDisable and OnDestroy have run, because they may add or remove
    // components of the same object and shift the positions. Erasing the entry frees the
    // component.
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const auto& c) { return c.get() == &component; });
    if (it != list.end())
        list.erase(it);
}

void Engine::DestroyComponentNow(Component& component) {
    // Set first, so that a destroy request or SetEnabled call made from the callbacks below does
    // not start the work again.
    component._destroyed = true;
    if (component._enabledState)
        DisableComponent(component);
    if (component._awoken)
        Guard(component, "OnDestroy", [&] { component.OnDestroy(); });
    // Comes after OnDestroy, so routines and delayed calls started in that callback are ended too.
    _scheduler.StopAll(&component);
    _scheduler.CancelInvoke(&component);
    // Blanked rather than erased: RunPhase or SetApplicationPaused may be walking these lists by
    // index, and the other components' stored positions must stay true. The hole counts tell
    // CompactComponents when to tidy up.
    _components[component._slot] = nullptr;
    ++_componentHoles;
    for (std::size_t phase = 0; phase < kPhaseCount; ++phase)
        if (HasPhase(component._phases, phase)) {
            _phaseComponents[phase][component._phaseSlots[phase]] = nullptr;
            ++_phaseHoles[phase];
        }
    std::erase(_startQueue, &component);
    // RunStarts may be in the middle of this list, so the entry becomes null and is skipped there;
    // _startQueue is not being walked and can be erased from directly.
    std::replace(_starting.begin(), _starting.end(), &component, static_cast<Component*>(nullptr));
}

void Engine::DestroyTree(Object& object) {
    // Makes DestroyImmediate and Destroy on this object do nothing from here on, including calls
    // from its own callbacks.
    object._destroying = true;
    // Children first, last child first, so each child still sees its parent.
    while (!object._transform._children.empty())
        DestroyTree(object._transform._children.back()->GetGameObject());
    for (auto& component : object._components)
        if (!component->_destroyed)
            DestroyComponentNow(*component);
    if (object._transform._parent) {
        object._transform.DetachFromParent();
    } else {
        RemoveRoot(object);
    }
    // Swap-remove from the owning list; the unique_ptr releases the object and its components.
    const std::size_t index = object._index;
    std::unique_ptr<Object> owned = std::move(_objects[index]);
    // With four objects and index 1, the object at 3 moves to 1 and its _index becomes 1. For the
    // last object the move is skipped: its slot is already empty, and the line after would follow
    // a null pointer.
    if (index != _objects.size() - 1) {
        _objects[index] = std::move(_objects.back());
        _objects[index]->_index = index;
    }
    _objects.pop_back();
}

// Lifecycle -------------------------------------------------------------------------------------

template <class F>
void Engine::Guard(Component& component, const char* what, F&& call) {
    // Stops an exception at the component that threw it, so the other components still get their
    // callbacks. Anything derived from std::exception goes on to NoteFailure as well.
    try {
        call();
    } catch (const std::exception& e) {
        log::Error(std::string(what) + " of " + std::string(component.TypeName()) + " on '" +
                   component.GetGameObject().Path() + "' failed: " + e.what());
        NoteFailure(std::current_exception());
    } catch (...) {
        log::Error(std::string(what) + " of " + std::string(component.TypeName()) + " on '" +
                   component.GetGameObject().Path() + "' failed with an unknown error");
    }
}

void Engine::RegisterComponent(Component& component) {
    // The positions are recorded on the component so that DestroyComponentNow can blank its
    // entries directly.
    component._slot = _components.size();
    _components.push_back(&component);
    for (std::size_t phase = 0; phase < kPhaseCount; ++phase) {
        if (!HasPhase(component._phases, phase))
            continue;
        component._phaseSlots[phase] = _phaseComponents[phase].size();
        _phaseComponents[phase].push_back(&component);
    }
}

void Engine::WakeComponent(Component& component) {
    if (!component._awoken) {
        // Set before the call, so Awake cannot run twice if the callback leads back here.
        component._awoken = true;
        Guard(component, "Awake", [&] { component.Awake(); });
    }
    // Checked after Awake because it may have disabled the component or deactivated the object. It
    // may also have enabled the component already, in which case _enabledState prevents a second
    // OnEnable.
    if (component._enabled && !component._enabledState && !component._destroyed &&
        component._object->ActiveInHierarchy())
        EnableComponent(component);
}

void Engine::EnableComponent(Component& component) {
    if (component._enabledState)
        return;
    // Set before OnEnable, so a SetEnabled(false) inside that callback reaches DisableComponent
    // and gets its OnDisable.
    component._enabledState = true;
    Guard(component, "OnEnable", [&] { component.OnEnable(); });
    // Start is queued once at most, and not for a component that switched itself off in OnEnable;
    // that one is queued when it is next enabled.
    if (!component._started && !component._startQueued && component._enabledState) {
        component._startQueued = true;
        _startQueue.push_back(&component);
    }
}

void Engine::DisableComponent(Component& component) {
    if (!component._enabledState)
        return;
    component._enabledState = false;
    Guard(component, "OnDisable", [&] { component.OnDisable(); });
}

void Engine::WakeTree(Object& object) {
    object._building = false;
    // Under an inactive object nothing is woken; the tree only loses its _building mark. Awake
    // then waits until OnObjectActivated.
    if (!object._activeInHierarchy) {
        for (Transform* child : object._transform._children) {
            child->GetGameObject()._building = false;
            WakeTree(child->GetGameObject());
        }
        return;
    }
    // Index loops: Awake may add components or children.
    for (std::size_t i = 0; i < object._components.size(); ++i) {
        Component& c = *object._components[i];
        if (!c._destroyed)
            WakeComponent(c);
    }
    for (std::size_t i = 0; i < object._transform._children.size(); ++i)
        WakeTree(object._transform._children[i]->GetGameObject());
}

void Engine::OnObjectActivated(Object& object) {
    for (std::size_t i = 0; i < object._components.size(); ++i) {
        Component& c = *object._components[i];
        // Activity is read again for each component, since a callback of an earlier one may have
        // deactivated the object. WakeComponent also gives the first Awake to components that were
        // built while inactive.
        if (!c._destroyed && object._activeInHierarchy)
            WakeComponent(c);
    }
}

void Engine::OnObjectDeactivated(Object& object) {
    for (std::size_t i = 0; i < object._components.size(); ++i) {
        Component& c = *object._components[i];
        if (c._destroyed)
            continue;
        if (c._enabledState)
            DisableComponent(c);
        // Outside the enabled check on purpose: StartRoutine asks only for an active object, so a
        // disabled component can have routines to stop.
        _scheduler.StopAll(&c);
    }
}

// Scenes ----------------------------------------------------------------------------------------

void Engine::LoadScene(std::string name) {
    // Only remembers the name. Tick loads it after the destroy queue, and of several requests in
    // one frame the last one wins.
    _pendingScene = std::move(name);
}

void Engine::LoadSceneNow(const std::string& name) {
    // Drops an earlier request, which would otherwise replace this scene at the end of the tick.
    _pendingScene.reset();
    PerformSceneLoad(name);
}

void Engine::PerformSceneLoad(const std::string& name) {
    // Build the new scene (without waking it) before tearing down the old one, so a bad file
    // fails while the current scene is still intact.
    auto description = _resources.LoadScene(name);
    // Copied before the build, which adds the new roots to the same list; only the roots in this
    // copy are torn down. The copy also stays steady while RemoveRoot edits the original.
    const std::vector<Object*> oldRoots = _sceneRoots;
    SceneBuilder builder(*this, (_resources.AssetDir() / "Scenes" / (name + ".json")).string());
    builder.BuildScene(*description);
    // Done while the old scene still stands, so a reference that fails to resolve by throwing
    // leaves the old scene running.
    builder.ResolveReferences();
    const std::string previous = _activeScene;
    for (auto it = oldRoots.rbegin(); it != oldRoots.rend(); ++it) {
        Object& root = **it;
        if (!root._dontDestroyOnLoad)
            DestroyImmediate(root);
    }
    if (!previous.empty())
        sceneUnloaded.Invoke(previous);
    // Set between the two scenes' callbacks: the old objects' OnDestroy still finds the previous
    // name, the new objects' Awake finds the new one. Listeners of sceneLoaded are called once the
    // new scene is awake.
    _activeScene = name;
    builder.Wake();
    sceneLoaded.Invoke(name);
}

// Frame loop ------------------------------------------------------------------------------------

void Engine::Tick(float unscaledDelta) {
    RunSubsystems([&](Subsystem& s) { s.BeginFrame(); });

    // With a maximum of 0.1 and a time scale of 0.5, a frame of 0.5 s gives an unscaledDeltaTime
    // of 0.1 and a deltaTime of 0.05, while realtimeSinceStartup still moves by the full 0.5.
    // Negative deltas count as 0 here.
    const float clamped = std::clamp(unscaledDelta, 0.0f, _config.maximumDeltaTime);
    ++_time.frameCount;
    _time.unscaledDeltaTime = clamped;
    _time.givenDeltaTime = unscaledDelta;
    _time.deltaTime = clamped * _time.timeScale;
    _time.time += _time.deltaTime;
    _time.realtimeSinceStartup += unscaledDelta;
    _time.utcNowMicros = _config.headless
                             ? _time.utcNowMicros + static_cast<std::int64_t>(unscaledDelta * 1e6)
                             : SystemNowMicros();

    // Comes before the phases because RunPhase skips components that have not started. One enabled
    // during Update therefore gets its Start, and its first Update, in the next frame.
    RunStarts();
    RunFixedSteps();
    RunPhase(kUpdateIndex);
    _scheduler.RunFrameRoutines();
    _scheduler.RunDelayedCalls();
    RunSubsystems([&](Subsystem& s) { s.AfterUpdate(); });
    RunPhase(kLateUpdateIndex);
    RunSubsystems([&](Subsystem& s) { s.AfterLateUpdate(); });
    _scheduler.RunEndOfFrameRoutines();
    RunDestroyQueue();
    if (_pendingScene) {
        // Taken out before loading, so that a LoadScene call made while the new scene wakes is
        // kept for the next tick, and a load that throws is not repeated.
        const std::string name = *_pendingScene;
        _pendingScene.reset();
        PerformSceneLoad(name);
    }
    CompactComponents();
    RunSubsystems([&](Subsystem& s) { s.EndFrame(); });
    // This frame's presses, releases and typed text have been seen by every callback.
    _input.BeginFrame();
    if (!_assetFailure)
        _assetFailure = _scheduler.TakeAssetFailure();
    // Thrown only now, so the frame is complete when the caller sees the error; the exchange
    // clears it, and the next tick starts without one.
    if (_assetFailure)
        std::rethrow_exception(std::exchange(_assetFailure, nullptr));
}

void Engine::NoteFailure(std::exception_ptr error) {
    if (_assetFailure)
        return;
    try {
        // Rethrowing is how the type behind an exception_ptr is found out. Only the first
        // AssetError is kept; other exceptions end here, already logged.
        std::rethrow_exception(error);
    } catch (const AssetError&) {
        _assetFailure = error;
    } catch (...) {
    }
}

template <class F>
void Engine::RunSubsystems(F&& hook) {
    // A hook may lead to another RunSubsystems call, so depth is counted and waiting subsystems
    // join only when the outermost run ends. Inserting earlier could reallocate the vector under
    // the loop.
    ++_subsystemPhaseDepth;
    for (auto& entry : _subsystems)
        hook(*entry.system);
    --_subsystemPhaseDepth;
    if (_subsystemPhaseDepth == 0 && !_pendingSubsystems.empty()) {
        std::vector<SubsystemEntry> pending;
        pending.swap(_pendingSubsystems);
        for (auto& entry : pending)
            InsertSubsystem(entry.type, std::move(entry.system));
    }
}

void Engine::RunStarts() {
    if (_startQueue.empty())
        return;
    // After the swap, components enabled by a Start callback collect in the emptied _startQueue
    // and wait for the next frame.
    _starting.swap(_startQueue);
    for (std::size_t i = 0; i < _starting.size(); ++i) {
        Component* c = _starting[i];
        if (!c)
            continue;  // destroyed by an earlier Start
        // Cleared before the checks, so a component skipped for being disabled can be queued again
        // by EnableComponent.
        c->_startQueued = false;
        if (c->_destroyed || c->_started)
            continue;
        if (!c->_enabledState)
            continue;  // queued again when it is next enabled
        c->_started = true;
        Guard(*c, "Start", [&] { c->Start(); });
    }
    _starting.clear();
}

void Engine::RunFixedSteps() {
    // Scaled time is saved up and spent in whole steps: with a step of 0.02, a frame of 0.05 runs
    // two and leaves about 0.01 for the next frame. At a time scale of 0 nothing is added.
    _fixedAccumulator += _time.deltaTime;
    int steps = 0;
    const float frameDelta = _time.deltaTime;
    while (_fixedAccumulator >= _time.fixedDeltaTime && _time.fixedDeltaTime > 0) {
        _fixedAccumulator -= _time.fixedDeltaTime;
        // With a limit of 3, the fourth pass stops here before running anything, so three steps
        // run and the remaining time is lost.
        if (++steps > _config.maximumFixedStepsPerFrame) {
            _fixedAccumulator = 0;  // drop the backlog rather than spiral
            break;
        }
        _time.inFixedStep = true;
        ++_time.fixedStepCount;
        // Callbacks read the step length as deltaTime during a fixed step; the frame's own value
        // is put back after each one, ready for Update.
        _time.deltaTime = _time.fixedDeltaTime;
        RunPhase(kFixedUpdateIndex);
        RunSubsystems([&](Subsystem& s) { s.FixedStep(_time.fixedDeltaTime); });
        RunSubsystems([&](Subsystem& s) { s.AfterFixedStep(); });
        _time.deltaTime = frameDelta;
        _time.inFixedStep = false;
    }
}

void Engine::RunPhase(std::size_t phase) {
    const auto callback = kPhaseCallbacks[phase];
    const std::vector<Component*>& list = _phaseComponents[phase];
    // Components added during the phase are not visited: they have not started yet.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        // Read at the moment of the visit, so a component disabled or destroyed earlier in this
        // phase is passed over.
        if (!c || !c->_enabledState || !c->_started)
            continue;
        try {
            (c->*callback)();
        } catch (const std::exception& e) {
            log::Error(std::string(kPhaseNames[phase]) + " of " + std::string(c->TypeName()) +
                       " on '" + c->GetGameObject().Path() + "' failed: " + e.what());
            NoteFailure(std::current_exception());
        } catch (...) {
            log::Error(std::string(kPhaseNames[phase]) + " of " + std::string(c->TypeName()) +
                       " failed");
        }
    }
}

void Engine::RunDestroyQueue() {
    // Destruction may queue more destruction (OnDestroy callbacks): loop until settled.
    while (!_destroyComponents.empty() || !_destroyObjects.empty()) {
        // Moved into a local list first, because the callbacks may add to the queue. The Refs give
        // null for anything already destroyed, such as a component whose object went earlier.
        std::vector<Ref<Component>> components;
        components.swap(_destroyComponents);
        for (auto& ref : components)
            if (Component* c = ref.Get())
                DestroyImmediate(*c);
        std::vector<Ref<Object>> objects;
        objects.swap(_destroyObjects);
        for (auto& ref : objects)
            if (Object* o = ref.Get())
                DestroyImmediate(*o);
    }
}

void Engine::CompactComponents() {
    const auto due = [](std::size_t holes, std::size_t size) {
        // Compacts once a quarter of the list is holes: of 100 entries, 24 holes are left alone
        // and 25 are removed. This spares renumbering everything after each single destruction.
        return holes > 0 && holes * 4 >= size;
    };
    if (due(_componentHoles, _components.size())) {
        std::erase(_components, nullptr);
        // The stored positions must follow the move, or DestroyComponentNow would blank another
        // component's entry.
        for (std::size_t i = 0; i < _components.size(); ++i)
            _components[i]->_slot = i;
        _componentHoles = 0;
    }
    for (std::size_t phase = 0; phase < kPhaseCount; ++phase) {
        auto& list = _phaseComponents[phase];
        if (!due(_phaseHoles[phase], list.size()))
            continue;
        std::erase(list, nullptr);
        for (std::size_t i = 0; i < list.size(); ++i)
            list[i]->_phaseSlots[phase] = i;
        _phaseHoles[phase] = 0;
    }
}

void Engine::SetApplicationPaused(bool paused) {
    if (_application.paused == paused)
        return;
    _application.paused = paused;
    // The count is fixed beforehand, so components added by these callbacks are not visited; they
    // can read the new state, which is already set.
    const std::size_t count = _components.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Component* c = _components[i]; c && c->_awoken)
            Guard(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
    _application.pauseChanged.Invoke(paused);
}

void Engine::NotifyQuit() {
    // Visits disabled components too, as long as Awake has run; entries blanked by earlier
    // callbacks are skipped.
    const std::size_t count = _components.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Component* c = _components[i]; c && c->_awoken)
            Guard(*c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
}

}  // namespace engine
