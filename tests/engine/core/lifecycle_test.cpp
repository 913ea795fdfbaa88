/*
 * Checks the order in which the engine calls components, from waking to destruction, and how
 * subsystems join the frame. The ordering cases are table entries: each runs some actions on a
 * fresh engine, and the recorded calls must match a list exactly. Entries starting with two dashes
 * are markers pushed by the test itself, which show what happened before a call returned and what
 * came later. The remaining tests cover handles, exceptions, fixed steps and subsystem hooks.
 */
#include <functional>

#include "tests/engine/core/engine_fixture.hpp"
#include "tests/support/test_name.hpp"

namespace hexfall::test {
namespace {

using Strings = std::vector<std::string>;

struct LifecycleCase {
    const char* name;
    std::function<void(EngineTest&, engine::Engine&)> act;
    Strings expected;
};

// The parameter is an index into Cases(). The plain tests below use the same fixture and must not
// ask for a parameter.
class LifecycleTest : public EngineTest, public ::testing::WithParamInterface<int> {};

const char* kTemplate = R"({
  "name": "Root", "components": [{"type": "Recorder"}],
  "children": [
    {"name": "A", "components": [{"type": "Recorder"}],
     "children": [{"name": "A1", "components": [{"type": "Recorder"}]}]},
    {"name": "Hidden", "active": false, "components": [{"type": "Recorder"}]}
  ]
})";

std::vector<LifecycleCase> Cases() {
    return {
        {"added at run time: Awake and OnEnable inside the call, Start before the first Update",
         [](EngineTest& t, engine::Engine& e) {
             // The marker follows the call directly, so Awake and OnEnable must already be
             // recorded when AddComponent returns, while Start waits for the frame.
             e.CreateObject("Obj").AddComponent<Recorder>();
             Calls().push_back("--returned");
             t.engine_->Tick(1.0f / 60.0f);
         },
         {"Obj:Awake", "Obj:OnEnable", "--returned", "Obj:Start", "Obj:Update", "Obj:LateUpdate"}},
        {"instantiated template: whole hierarchy woken pre-order before returning, inactive "
         "skipped",
         [](EngineTest& t, engine::Engine& e) {
             e.Instantiate(*e.GetResources().LoadTemplate("Prefabs/Tree"));
             Calls().push_back("--returned");
             t.engine_->Tick(1.0f / 60.0f);
         },
         {"Root:Awake", "Root:OnEnable", "A:Awake", "A:OnEnable", "A1:Awake", "A1:OnEnable",
          "--returned", "Root:Start", "A:Start", "A1:Start", "Root:Update", "A:Update", "A1:Update",
          "Root:LateUpdate", "A:LateUpdate", "A1:LateUpdate"}},
        {"activated object: woken on first activation, then enabled; deactivation disables",
         [](EngineTest&, engine::Engine& e) {
             auto& root = e.Instantiate(*e.GetResources().LoadTemplate("Prefabs/Tree"));
             // Drops the calls of the instantiation. Hidden was inactive in the template and has
             // not been woken yet, so its Awake still comes on the first activation and is not
             // repeated on the second.
             Calls().clear();
             auto& hidden = root.GetTransform().Find("Hidden")->GetGameObject();
             hidden.SetActive(true);
             hidden.SetActive(false);
             hidden.SetActive(true);
         },
         {"Hidden:Awake", "Hidden:OnEnable", "Hidden:OnDisable", "Hidden:OnEnable"}},
        {"destroyed object: alive until the end of the frame, children destroyed first",
         [](EngineTest& t, engine::Engine& e) {
             auto& root = e.Instantiate(*e.GetResources().LoadTemplate("Prefabs/Tree"));
             // Gets the Start calls out of the way, so that the list shows only the frame in which
             // A is destroyed.
             t.engine_->Tick(1.0f / 60.0f);
             Calls().clear();
             auto& a = root.GetTransform().Find("A")->GetGameObject();
             engine::Ref<engine::Object> handle(&a);
             // Only marks A: it and A1 still get Update and LateUpdate in the next frame, and the
             // handle stays valid until that frame ends.
             e.Destroy(a);
             Calls().push_back(handle ? "--still there" : "--gone");
             t.engine_->Tick(1.0f / 60.0f);
             Calls().push_back(handle ? "--still there" : "--gone");
         },
         {"--still there", "Root:Update", "A:Update", "A1:Update", "Root:LateUpdate",
          "A:LateUpdate", "A1:LateUpdate", "A1:OnDisable", "A1:OnDestroy", "A:OnDisable",
          "A:OnDestroy", "--gone"}},
        {"scene reload: old scene torn down, unloaded reported before the new scene wakes",
         [](EngineTest&, engine::Engine& e) {
             auto& survivor = e.CreateObject("Survivor");
             survivor.AddComponent<Recorder>();
             e.DontDestroyOnLoad(survivor);
             e.sceneUnloaded.Subscribe(
                 [](const std::string& s) { Calls().push_back("unloaded " + s); });
             e.sceneLoaded.Subscribe(
                 [](const std::string& s) { Calls().push_back("loaded " + s); });
             e.LoadSceneNow("Main");
             Calls().clear();
             // Only requests the change. The old Main1 still runs a full frame and is torn down at
             // its end; then the new one wakes, and its Start would follow in the next frame.
             e.LoadScene("Main");
             Calls().push_back("--requested");
             e.Tick(1.0f / 60.0f);
         },
         {"--requested", "Survivor:Start", "Main1:Start", "Survivor:Update", "Main1:Update",
          "Survivor:LateUpdate", "Main1:LateUpdate", "Main1:OnDisable", "Main1:OnDestroy",
          "unloaded Main", "Main1:Awake", "Main1:OnEnable", "loaded Main"}},
    };
}

TEST_P(LifecycleTest, CallbackOrder) {
    // A copy, because Cases() returns a temporary vector and a reference into it would dangle
    // after this line.
    const LifecycleCase c = Cases()[GetParam()];
    WriteFile("Resources/Prefabs/Tree.json", kTemplate);
    WriteFile("Scenes/Main.json",
              R"({"objects": [{"name": "Main1", "components": [{"type": "Recorder"}]}]})");
    auto& e = MakeEngine();
    c.act(*this, e);
    EXPECT_EQ(Take(), c.expected) << c.name;
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0);
}

// The range excludes its end, so five cases give the indices 0 to 4 and a new table entry is
// picked up by itself. The descriptions contain spaces and punctuation, which test names may not,
// hence the conversion.
INSTANTIATE_TEST_SUITE_P(Cases, LifecycleTest,
                         ::testing::Range(0, static_cast<int>(Cases().size())),
                         [](const auto& info) { return TestNameOf(Cases()[info.param].name); });

TEST_F(LifecycleTest, DestroyImmediateMakesHandlesAbsentAtOnce) {
    auto& e = MakeEngine();
    auto& obj = e.CreateObject("Obj");
    engine::Ref<Recorder> component(obj.AddComponent<Recorder>());
    engine::Ref<engine::Object> handle(&obj);
    e.DestroyImmediate(obj);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(component);
    // There is no Start in the list, since no frame ran between creation and destruction.
    EXPECT_EQ(Take(), (Strings{"Obj:Awake", "Obj:OnEnable", "Obj:OnDisable", "Obj:OnDestroy"}));
}

class Throwing : public engine::Component {
  public:
    void Update() override { throw std::runtime_error("boom"); }
};

TEST_F(LifecycleTest, ExceptionInCallbackIsLoggedAndTheLoopGoesOn) {
    auto& e = MakeEngine();
    // Created before the recorder, so the exception comes first and the recorder's calls prove
    // that the loop went on.
    e.CreateObject("Bad").AddComponent<Throwing>();
    e.CreateObject("Good").AddComponent<Recorder>();
    // Discards Awake and OnEnable, leaving only what the two frames record.
    Take();
    Frame();
    Frame();
    EXPECT_TRUE(logs.Contains("boom"));
    EXPECT_EQ(Take(), (Strings{"Good:Start", "Good:Update", "Good:LateUpdate", "Good:Update",
                               "Good:LateUpdate"}));
}

TEST_F(LifecycleTest, FixedUpdateRunsOncePerFixedStepOfGameTime) {
    auto& e = MakeEngine();
    auto* r = e.CreateObject("Obj").AddComponent<Recorder>();
    r->recordFixed = true;
    Take();
    // Two steps fit and 0.01 s is carried over. The next frame then has 0.06 s, enough for three
    // more; dropping the remainder would give four in total.
    Frame(0.05f);  // 2.5 steps of 0.02
    Frame(0.05f);  // accumulated 5 steps in total
    int fixed = 0;
    for (const auto& call : Take())
        fixed += call == "Obj:FixedUpdate";
    EXPECT_EQ(fixed, 5);
    // Fixed steps use scaled time, so nothing accumulates during a pause.
    e.GetTime().timeScale = 0.0f;
    Frame(0.05f);
    for (const auto& call : Take())
        EXPECT_NE(call, "Obj:FixedUpdate");
}

}  // namespace
}  // namespace hexfall::test

namespace hexfall::test {
namespace {

// Counts the EndFrame calls it receives, which shows in which frame it joined.
struct Late : engine::Subsystem {
    explicit Late(engine::Engine&) {}
    int frames = 0;
    void EndFrame() override { ++frames; }
};

// Creates another subsystem while the engine is going through the BeginFrame hooks, the moment
// when adding to the list being walked could go wrong.
struct Spawner : engine::Subsystem {
    explicit Spawner(engine::Engine& e) : engine(e) {}
    engine::Engine& engine;
    void BeginFrame() override {
        // The second lookup in the same phase must find the one the first created.
        auto* first = &engine.GetSubsystem<Late>();
        EXPECT_EQ(&engine.GetSubsystem<Late>(), first);
    }
};

TEST_F(LifecycleTest, SubsystemsCreatedByAHookJoinAfterThatPhase) {
    auto& e = MakeEngine();
    e.GetSubsystem<Spawner>();
    Frame();
    Frame();
    ASSERT_NE(e.FindSubsystem<Late>(), nullptr);
    // Had it joined only from the second frame on, the count would be 1.
    EXPECT_EQ(e.FindSubsystem<Late>()->frames, 2);  // joined after BeginFrame of frame 1
}

}  // namespace
}  // namespace hexfall::test
