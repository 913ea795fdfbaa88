#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/component.hpp"
#include "engine/core/component_types.hpp"
#include "engine/core/event.hpp"
#include "engine/core/input.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefs_store.hpp"
#include "engine/core/random.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/routine_scheduler.hpp"
#include "engine/core/subsystem.hpp"
#include "engine/core/time.hpp"

namespace engine {

namespace detail {
/// A small number for each subsystem type, the same for the whole process.
std::uint32_t SubsystemTypeNumber(const std::type_index& type);
/// T's number, looked up once: finding a subsystem compares numbers, not type names (which
/// costs a string comparison per subsystem passed, and subsystems are asked for constantly).
template <class T>
std::uint32_t SubsystemTypeNumberOf() {
    static const std::uint32_t number = SubsystemTypeNumber(std::type_index(typeid(T)));
    return number;
}
}  // namespace detail

struct EngineConfig {
    std::filesystem::path assetDir = "assets";
    /// Where the key-value store lives; empty keeps the store in memory only (tests).
    std::filesystem::path dataDir;
    /// Headless: no window, virtual clock (game time, real time and "now" advance by the
    /// frame delta handed to Tick; "now" starts at kVirtualClockStartMicros), so a seeded run
    /// repeats exactly, whenever it is started.
    bool headless = true;
    /// Whether sounds are mixed at all. Off, no audio device is opened (not even SDL's dummy
    /// driver, whose thread costs a start-up and a shutdown wait); sounds are still looked up
    /// and reported as played. A headless game, which nobody hears, turns it off.
    bool audioOutput = true;
    std::uint64_t seed = 0x5eed;
    float maximumDeltaTime = 1.0f / 3.0f;  ///< a longer frame is clamped (debugger, hitches)
    int maximumFixedStepsPerFrame = 8;
};

/// Owns every object, the clocks and the services of one running game, and runs its frames.
/// Main thread only. Not copyable; tests create one per case.
class Engine {
  public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    [[nodiscard]] const EngineConfig& Config() const { return _config; }
    [[nodiscard]] Time& GetTime() { return _time; }
    [[nodiscard]] const Time& GetTime() const { return _time; }
    [[nodiscard]] Random& GetRandom() { return _random; }
    [[nodiscard]] Input& GetInput() { return _input; }
    [[nodiscard]] Screen& GetScreen() { return _screen; }
    [[nodiscard]] Application& GetApplication() { return _application; }
    [[nodiscard]] Resources& GetResources() { return _resources; }
    [[nodiscard]] PrefsStore& GetPrefs() { return _prefs; }
    [[nodiscard]] ComponentTypes& GetComponentTypes() { return _types; }
    [[nodiscard]] const ComponentTypes& GetComponentTypes() const { return _types; }
    [[nodiscard]] RoutineScheduler& GetScheduler() { return _scheduler; }
    /// How many changes watched transforms and their objects' layers have seen
    /// (Transform::Watch); only ever grows.
    [[nodiscard]] std::uint64_t WatchedChanges() const { return _watchedChanges; }
    void NoteWatchedChange() { ++_watchedChanges; }

    // Objects ---------------------------------------------------------------------------------
    /// A new, active, empty object in the active scene (or under `parent`).
    Object& CreateObject(std::string name, Transform* parent = nullptr);
    /// A copy of a template's hierarchy, fully built and woken before this returns.
    Object& Instantiate(const Template& source, Transform* parent = nullptr);
    Object& Instantiate(const Template& source, Vec3 position, Quat rotation,
                        Transform* parent = nullptr);
    /// A copy of a root of the active scene, built afresh from its description in the scene
    /// file (so state changed since the load is not copied; an inactive original gives an
    /// inactive copy); its paths find its own objects first, then the scene's. Throws
    /// std::invalid_argument for an object not built as a scene root.
    Object& Instantiate(const Object& original, Transform* parent = nullptr);
    /// Destroys at the end of the frame (the object stays usable until then).
    void Destroy(Object& object);
    void Destroy(Component& component);
    /// Destroys at once: callbacks run inside the call and handles report absence after it.
    void DestroyImmediate(Object& object);
    void DestroyImmediate(Component& component);
    /// Marks the object's root to survive scene loads.
    void DontDestroyOnLoad(Object& object);
    [[nodiscard]] std::size_t ObjectCount() const { return _objects.size(); }

    /// Root objects of the active scene, in scene order (survivors of loads excluded).
    [[nodiscard]] const std::vector<Object*>& RootObjects() const { return _sceneRoots; }
    /// Roots that survive scene loads.
    [[nodiscard]] const std::vector<Object*>& PersistentRootObjects() const {
        return _persistentRoots;
    }

    template <class T>
    [[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> result;
        for (const auto* roots : {&_persistentRoots, &_sceneRoots})
            for (Object* root : *roots) {
                auto found = root->GetComponentsInChildren<T>(includeInactive);
                result.insert(result.end(), found.begin(), found.end());
            }
        return result;
    }
    /// The first of FindObjectsOfType, found without walking the rest of the hierarchy.
    template <class T>
    [[nodiscard]] T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto* roots : {&_persistentRoots, &_sceneRoots})
            for (Object* root : *roots)
                if (T* found = root->GetComponentInChildren<T>(includeInactive))
                    return found;
        return nullptr;
    }

    // Scenes ----------------------------------------------------------------------------------
    [[nodiscard]] const std::string& ActiveSceneName() const { return _activeScene; }
    /// Loads a scene at the end of this frame, replacing the active one.
    void LoadScene(std::string name);
    /// Loads a scene at once (boot and tests). Throws AssetError for a bad scene file.
    void LoadSceneNow(const std::string& name);
    [[nodiscard]] bool IsSceneLoadPending() const { return _pendingScene.has_value(); }
    /// Raised after a scene has been built, with its name.
    Event<const std::string&> sceneLoaded;
    /// Raised after a scene's objects have been destroyed, with its name.
    Event<const std::string&> sceneUnloaded;

    // Frame loop ------------------------------------------------------------------------------
    /// Runs one frame of `unscaledDelta` real seconds (see design notes on the order). A
    /// callback, routine or delayed call that fails with an AssetError is logged like any other
    /// failure, and the frame, once finished, throws the first such error: a template or
    /// material that cannot be used stops the game instead of leaving it waiting for ever.
    void Tick(float unscaledDelta);
    /// A UI or service callback failed with `error`: an AssetError is kept for the end of the
    /// frame (see Tick). The caller logs it.
    void NoteFailure(std::exception_ptr error);
    /// Pause or resume: tells every component and raises Application::pauseChanged.
    void SetApplicationPaused(bool paused);
    /// Tells every component the application is quitting.
    void NotifyQuit();
    /// Game seconds waiting for the next physics step. With the clocks, the phase of the fixed
    /// steps against the frames: a replay sets it back to where the recorded run had it.
    [[nodiscard]] double FixedStepAccumulator() const { return _fixedAccumulator; }
    void SetFixedStepAccumulator(double seconds) { _fixedAccumulator = seconds; }

    // Subsystems ------------------------------------------------------------------------------
    template <class T>
    T& AddSubsystem(std::unique_ptr<T> subsystem) {
        T& ref = *subsystem;
        InsertSubsystem(detail::SubsystemTypeNumberOf<T>(), std::move(subsystem));
        return ref;
    }
    template <class T>
    [[nodiscard]] T* FindSubsystem() const {
        const std::uint32_t type = detail::SubsystemTypeNumberOf<T>();
        for (const auto* list : {&_subsystems, &_pendingSubsystems})
            for (const auto& entry : *list)
                if (entry.type == type)
                    return static_cast<T*>(entry.system.get());
        return nullptr;
    }
    /// The subsystem of type T, created (default-constructed with this engine) on first use.
    template <class T>
    T& GetSubsystem() {
        if (T* existing = FindSubsystem<T>())
            return *existing;
        return AddSubsystem(std::make_unique<T>(*this));
    }

  private:
    friend class Object;
    friend class Component;
    friend class SceneBuilder;

    struct SubsystemEntry {
        std::uint32_t type;  ///< detail::SubsystemTypeNumberOf
        std::unique_ptr<Subsystem> system;
    };
    void InsertSubsystem(std::uint32_t type, std::unique_ptr<Subsystem> system);

    Object& NewObject(std::string name, Transform* parent);
    void RegisterComponent(Component& component);
    void WakeTree(Object& object);
    void WakeComponent(Component& component);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void OnObjectActivated(Object& object);
    void OnObjectDeactivated(Object& object);
    void DestroyTree(Object& object);
    void DestroyComponentNow(Component& component);
    void RemoveRoot(Object& object);
    void AddRoot(Object& object);
    void PerformSceneLoad(const std::string& name);
    void CompactComponents();
    /// What building a copy of `source` needs, read once for the templates of the resources.
    std::shared_ptr<const BuildPlan> PlanOf(const Template& source);

    template <class F>
    void RunSubsystems(F&& hook);
    void RunStarts();
    void RunFixedSteps();
    void RunPhase(std::size_t phase);
    void RunDestroyQueue();
    template <class F>
    void Guard(Component& component, const char* what, F&& call);

    EngineConfig _config;
    Time _time;
    Random _random;
    Input _input;
    Screen _screen;
    Application _application;
    Resources _resources;
    PrefsStore _prefs;
    ComponentTypes _types;
    RoutineScheduler _scheduler;
    std::exception_ptr _assetFailure;
    std::unordered_map<const Template*, std::shared_ptr<const BuildPlan>> _plans;

    std::vector<std::unique_ptr<Object>> _objects;
    std::vector<Object*> _sceneRoots;
    std::vector<Object*> _persistentRoots;
    std::vector<Component*> _components;  // creation order; nullptr where destroyed
    // Per phase (FixedUpdate, Update, LateUpdate), the components whose type overrides it, in
    // creation order; nullptr where destroyed. The frame loop walks only these.
    std::array<std::vector<Component*>, kPhaseCount> _phaseComponents;
    std::vector<Component*> _startQueue;
    std::vector<Component*> _starting;  // the queue being started this frame
    std::vector<Ref<Object>> _destroyObjects;
    std::vector<Ref<Component>> _destroyComponents;
    std::vector<SubsystemEntry> _subsystems;
    std::vector<SubsystemEntry> _pendingSubsystems;  // added while a hook ran over the list
    int _subsystemPhaseDepth = 0;
    // Holes (nullptr) in _components and in each phase list since each was last compacted. A list
    // is compacted at the end of a frame once a quarter of it is holes: a match removes tiles
    // nearly every frame, and closing up a list of tens of thousands each time cost more than
    // stepping over the holes.
    std::uint64_t _watchedChanges = 0;
    std::size_t _componentHoles = 0;
    std::array<std::size_t, kPhaseCount> _phaseHoles{};

    std::string _activeScene;
    std::optional<std::string> _pendingScene;
    double _fixedAccumulator = 0;
    bool _tearingDown = false;
};

}  // namespace engine
