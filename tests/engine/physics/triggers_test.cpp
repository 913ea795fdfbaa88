// Trigger volumes report each entry once, after the step, to both objects; listeners may
// destroy or deactivate anything while they are told.
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/trigger_listener.hpp"
#include "tests/engine/physics/physics_fixture.hpp"

namespace hexfall::test {
namespace {

using engine::Vec3;
namespace Layers = engine::physics::Layers;
using engine::physics::Collider;

/// Writes "<own object> enter|exit <other object>" and runs an optional reaction on entry.
class Listener : public engine::Component, public engine::physics::ITriggerListener {
  public:
    explicit Listener(std::vector<std::string>& log) : _log(log) {}
    void OnTriggerEnter(Collider& other) override {
        _log.push_back(GetGameObject().name + " enter " + other.GetGameObject().name);
        if (onEnter)
            onEnter(other);
    }
    void OnTriggerExit(Collider& other) override {
        _log.push_back(GetGameObject().name + " exit " + other.GetGameObject().name);
    }
    std::function<void(Collider&)> onEnter;

  private:
    std::vector<std::string>& _log;
};

class TriggerTest : public PhysicsTest {
  public:
    /// A booster-like box trigger, 1 m wide, standing on nothing.
    engine::Object& Volume(const std::string& name, Vec3 at) {
        engine::Object& volume = engine.CreateObject(name);
        volume.SetLayer(Layers::BOOSTER);
        volume.GetTransform().SetPosition(at);
        volume.AddComponent<engine::physics::BoxCollider>()->SetIsTrigger(true);
        volume.AddComponent<Listener>(log);
        return volume;
    }
    /// A weightless sphere gliding along x.
    engine::physics::Rigidbody& Glider(const std::string& name, Vec3 at, float speed) {
        auto& body = Sphere(at, 0.25f);
        body.GetGameObject().name = name;
        body.SetUseGravity(false);
        body.SetVelocity(Vec3(speed, 0, 0));
        body.GetGameObject().AddComponent<Listener>(log);
        return body;
    }

    std::vector<std::string> log;
};

TEST_F(TriggerTest, EachEntryIsReportedOnceToBothSides) {
    Volume("Booster", Vec3(0, 1, 0));
    auto& glider = Glider("Character", Vec3(-2, 1, 0), 1.0f);  // inside for about 1.5 s
    Steps(100);
    EXPECT_EQ(log,
              (std::vector<std::string>{"Booster enter Character", "Character enter Booster"}));
    Steps(100);
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[2], "Booster exit Character");
    glider.SetVelocity(Vec3(-1, 0, 0));  // and back in: a new entry
    Steps(150);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Booster enter Character"), 2);
}

TEST_F(TriggerTest, AReportFollowsTheStepOfTheOverlap) {
    Volume("Booster", Vec3(0, 1, 0));
    Glider("Character", Vec3(0, 1, 0), 0);  // already inside, at rest and soon asleep
    engine.Tick(kStep);
    EXPECT_EQ(log.size(), 2u);
    Steps(200);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(TriggerTest, LayersThatDoNotMeetReportNothing) {
    Volume("Booster", Vec3(0, 1, 0));
    Glider("Character", Vec3(0, 1, 0), 0).GetGameObject().SetLayer(Layers::IGNORE_ALL);
    Steps(5);
    EXPECT_TRUE(log.empty());
}

TEST_F(TriggerTest, ListenersMayDestroyBothObjectsWhileTheReportsGoOn) {
    // Two entries in one step; the first listener destroys its own object and the visitor at
    // once, then asks the world what is left there.
    engine::Object& first = Volume("First", Vec3(0, 1, 0));
    Volume("Second", Vec3(10, 1, 0));
    Glider("A", Vec3(0, 1, 0), 0);
    Glider("B", Vec3(10, 1, 0), 0);
    int leftAfterDestroy = -1;
    first.GetComponent<Listener>()->onEnter = [&](Collider& other) {
        // This closure dies with its listener: take what it needs onto the stack first.
        engine::Engine& e = engine;
        engine::physics::PhysicsWorld& w = world;
        engine::Object& self = first;
        int& left = leftAfterDestroy;
        e.DestroyImmediate(other.GetGameObject());
        e.DestroyImmediate(self);
        std::array<Collider*, 4> found{};
        left = w.OverlapSphereNonAlloc(Vec3(0, 1, 0), 1.0f, found);
    };
    const int before = world.ObjectCount();
    engine.Tick(kStep);
    EXPECT_EQ(leftAfterDestroy, 0);
    EXPECT_EQ(world.ObjectCount(), before - 2);  // removed once the reports were delivered
    EXPECT_NE(std::find(log.begin(), log.end(), "Second enter B"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "B enter Second"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "A enter First"), log.end());  // gone by then
    Steps(5);  // and nothing of theirs is reported again
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(TriggerTest, DeactivatedInsideTheCallbackAndBackLaterCountsAsANewEntry) {
    engine::Object& booster = Volume("Booster", Vec3(0, 1, 0));
    Glider("Character", Vec3(0, 1, 0), 0);
    booster.GetComponent<Listener>()->onEnter = [&](Collider&) { booster.SetActive(false); };
    const int before = world.ObjectCount();
    engine.Tick(kStep);
    EXPECT_EQ(world.ObjectCount(), before - 1);
    booster.GetComponent<Listener>()->onEnter = nullptr;
    Steps(10);
    booster.SetActive(true);
    Steps(2);
    EXPECT_EQ(world.ObjectCount(), before);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Booster enter Character"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Booster exit Character"), 0);
}

TEST_F(TriggerTest, AVolumePlacedOverASleepingBodyReportsTheEntry) {
    // The booster's case: shown somewhere by moving its object, where a body may rest asleep.
    engine::Object& booster = Volume("Booster", Vec3(0, 1, 0));
    engine::Object& floor = engine.CreateObject("Floor");
    floor.AddComponent<engine::physics::BoxCollider>()->SetSize(Vec3(20, 1, 20));
    auto& resting = Sphere(Vec3(5, 0.75f, 0), 0.25f);
    resting.GetGameObject().name = "Character";
    Steps(200);
    ASSERT_TRUE(resting.IsSleeping());
    ASSERT_TRUE(log.empty());
    booster.GetTransform().SetPosition(Vec3(5, 1, 0));
    Steps(2);
    EXPECT_EQ(log, std::vector<std::string>{"Booster enter Character"});
}

TEST_F(TriggerTest, ATriggerOnABodyMovesWithItAndIgnoresItsOwnBody) {
    Volume("Booster", Vec3(3, 1, 0));
    auto& glider = Glider("Character", Vec3(0, 1, 0), 2.0f);
    auto* sensor = glider.GetGameObject().AddComponent<engine::physics::SphereCollider>();
    sensor->SetRadius(1.0f);
    sensor->SetIsTrigger(true);
    Steps(10);
    EXPECT_TRUE(log.empty());  // its own sphere is no visitor
    Steps(40);
    EXPECT_NE(std::find(log.begin(), log.end(), "Booster enter Character"), log.end());
}

}  // namespace
}  // namespace hexfall::test
