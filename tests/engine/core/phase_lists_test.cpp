// The frame loop visits a component only in the phases its type overrides. These tests pin down
// that no override is ever missed (however it is declared or created) and that the per-phase
// lists keep creation order through destruction and compaction.
#include "tests/engine/core/engine_fixture.hpp"

namespace hexfall::test {
namespace {

using Strings = std::vector<std::string>;

/// Notes "<object>:<phase>" for the phases its subclasses choose to override.
class Noting : public engine::Component {
  protected:
    void Note(const char* what) { Calls().push_back(GetGameObject().name + ":" + what); }
};

class FixedOnly : public Noting {
  public:
    void FixedUpdate() override { Note("FixedUpdate"); }
};

class LateOnly : public Noting {
  public:
    void LateUpdate() override { Note("LateUpdate"); }
};

class UpdatesInTheBase : public Noting {
  public:
    void Update() override { Note("Update"); }
};
class InheritsItsUpdate : public UpdatesInTheBase {};

class PrivateUpdate : public Noting {
  private:
    void Update() override { Note("Update"); }
};

/// Another base with an Update of its own makes `&T::Update` ambiguous.
struct Ticking {
    void Update() {}
};
class AmbiguousUpdate : public Noting, public Ticking {
  private:
    void LateUpdate() override { Note("LateUpdate"); }
};

class Silent : public engine::Component {};

static_assert(engine::PhasesOf<Silent>() == 0);
static_assert(engine::PhasesOf<FixedOnly>() == engine::kFixedUpdatePhase);
static_assert(engine::PhasesOf<InheritsItsUpdate>() == engine::kUpdatePhase);
static_assert(engine::PhasesOf<PrivateUpdate>() == engine::kUpdatePhase);
static_assert(engine::PhasesOf<AmbiguousUpdate>() ==
              (engine::kUpdatePhase | engine::kLateUpdatePhase));
static_assert(engine::PhasesOf<Recorder>() == engine::kAllPhases);

class PhaseListsTest : public EngineTest {
  protected:
    /// One frame holding exactly one fixed step of the default 0.02 s.
    void OneStepFrame() { Frame(0.02f); }
};

TEST_F(PhaseListsTest, EveryOverrideRunsHoweverItIsDeclared) {
    auto& e = MakeEngine();
    e.CreateObject("Fixed").AddComponent<FixedOnly>();
    e.CreateObject("Silent").AddComponent<Silent>();
    e.CreateObject("Inherited").AddComponent<InheritsItsUpdate>();
    e.CreateObject("Private").AddComponent<PrivateUpdate>();
    e.CreateObject("Late").AddComponent<LateOnly>();
    e.CreateObject("Ambiguous").AddComponent<AmbiguousUpdate>();
    OneStepFrame();  // starts them
    Take();
    OneStepFrame();
    EXPECT_EQ(Take(), (Strings{"Fixed:FixedUpdate", "Inherited:Update", "Private:Update",
                               "Late:LateUpdate", "Ambiguous:LateUpdate"}));
}

TEST_F(PhaseListsTest, ComponentsMadeFromFilesRunTheirPhasesInCreationOrder) {
    WriteFile("Scenes/Main.json", R"({"objects": [
        {"name": "A", "components": [{"type": "Late"}, {"type": "Recorder"}]},
        {"name": "B", "components": [{"type": "Recorder"}, {"type": "Late"}]}]})");
    auto& e = MakeEngine();
    e.GetComponentTypes().Register<LateOnly>("Late");
    e.LoadSceneNow("Main");
    OneStepFrame();
    Take();
    OneStepFrame();
    EXPECT_EQ(Take(), (Strings{"A:Update", "B:Update", "A:LateUpdate", "A:LateUpdate",
                               "B:LateUpdate", "B:LateUpdate"}));
}

TEST_F(PhaseListsTest, DestroyingKeepsTheOthersInOrderAcrossFrames) {
    auto& e = MakeEngine();
    std::vector<engine::Object*> objects;
    for (const char* name : {"P", "Q", "R", "S", "T"}) {
        objects.push_back(&e.CreateObject(name));
        objects.back()->AddComponent<LateOnly>();
        objects.back()->AddComponent<FixedOnly>();
    }
    OneStepFrame();
    Take();
    e.DestroyImmediate(*objects[1]);  // the lists close up at the end of the frame
    OneStepFrame();
    e.Destroy(*objects[3]);
    e.CreateObject("U").AddComponent<FixedOnly>();
    OneStepFrame();  // U starts; S goes at the end of this frame
    Take();
    e.DestroyImmediate(*objects[0]);  // slots are correct after compaction
    OneStepFrame();
    EXPECT_EQ(Take(), (Strings{"R:FixedUpdate", "T:FixedUpdate", "U:FixedUpdate", "R:LateUpdate",
                               "T:LateUpdate"}));
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0);
}

}  // namespace
}  // namespace hexfall::test
