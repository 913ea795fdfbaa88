// Finding components by type: the engine remembers, per C++ type, whether it is a T, so these
// pin down that the remembered answers stay right for bases, interfaces beside Component (whose
// pointer is not the component's), misses, and objects holding the same types in other orders.
#include "tests/engine/core/engine_fixture.hpp"

namespace hexfall::test {
namespace {

class Shape : public engine::Component {};
class Round : public Shape {};
class Square : public Shape {};
class Unrelated : public engine::Component {};

/// An interface that is not a component: a component implementing it starts elsewhere in memory.
struct Listening {
    virtual ~Listening() = default;
    int heard = 0;
};
class Ear : public engine::Component, public Listening {};
class RoundEar : public Round, public Listening {};

TEST_F(EngineTest, ComponentsAreFoundByTheirTypeTheirBasesAndTheirInterfaces) {
    auto& e = MakeEngine();
    auto& first = e.CreateObject("First");
    auto* unrelated = first.AddComponent<Unrelated>();
    auto* ear = first.AddComponent<Ear>();
    auto* round = first.AddComponent<Round>();
    auto& second = e.CreateObject("Second");
    auto* roundEar = second.AddComponent<RoundEar>();
    auto* square = second.AddComponent<Square>();

    for (int ask = 0; ask < 2; ++ask) {  // the second time, from what the first one learnt
        EXPECT_EQ(first.GetComponent<Unrelated>(), unrelated);
        EXPECT_EQ(first.GetComponent<Shape>(), round);
        EXPECT_EQ(first.GetComponent<Listening>(), static_cast<Listening*>(ear));
        EXPECT_EQ(first.GetComponent<Square>(), nullptr);
        EXPECT_EQ(first.GetComponent<Recorder>(), nullptr);
        EXPECT_EQ(second.GetComponent<Shape>(), roundEar);
        EXPECT_EQ(second.GetComponent<Round>(), roundEar);
        EXPECT_EQ(second.GetComponent<Listening>(), static_cast<Listening*>(roundEar));
        EXPECT_EQ(second.GetComponent<Square>(), square);
        EXPECT_EQ(second.GetComponent<Ear>(), nullptr);
        EXPECT_EQ(second.GetComponent<Unrelated>(), nullptr);
        EXPECT_EQ(second.GetComponents<Shape>(), (std::vector<Shape*>{roundEar, square}));
    }
    // Through the interface pointer, the component's own data.
    first.GetComponent<Listening>()->heard = 3;
    EXPECT_EQ(ear->heard, 3);
}

TEST_F(EngineTest, LookupsUpAndDownTheHierarchyFindTheNearestMatch) {
    auto& e = MakeEngine();
    auto& root = e.CreateObject("Root");
    auto* rootShape = root.AddComponent<Square>();
    auto& middle = e.CreateObject("Middle");
    middle.GetTransform().SetParent(&root.GetTransform());
    middle.AddComponent<Unrelated>();
    auto& leaf = e.CreateObject("Leaf");
    leaf.GetTransform().SetParent(&middle.GetTransform());
    auto* leafShape = leaf.AddComponent<RoundEar>();

    EXPECT_EQ(leaf.GetComponentInParent<Shape>(), leafShape);
    EXPECT_EQ(middle.GetComponentInParent<Shape>(), rootShape);
    EXPECT_EQ(middle.GetComponentInParent<Listening>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Listening>(), static_cast<Listening*>(leafShape));
    EXPECT_EQ(root.GetComponentsInChildren<Shape>(), (std::vector<Shape*>{rootShape, leafShape}));
}

TEST_F(EngineTest, FindObjectOfTypeIsTheFirstThatFindObjectsOfTypeLists) {
    auto& e = MakeEngine();
    auto& scene = e.CreateObject("Scene");
    auto& hidden = e.CreateObject("Hidden", &scene.GetTransform());
    hidden.SetActive(false);
    auto* hiddenShape = hidden.AddComponent<Square>();
    auto* shownShape = e.CreateObject("Shown", &scene.GetTransform()).AddComponent<RoundEar>();
    auto check = [&](Shape* active, Shape* any) {
        EXPECT_EQ(e.FindObjectOfType<Shape>(), active);
        EXPECT_EQ(e.FindObjectOfType<Shape>(true), any);
        for (bool inactive : {false, true}) {
            const auto all = e.FindObjectsOfType<Shape>(inactive);
            EXPECT_EQ(e.FindObjectOfType<Shape>(inactive), all.empty() ? nullptr : all.front());
        }
    };
    check(shownShape, hiddenShape);
    // The roots that survive loads come first, and a destroyed match is not found.
    auto& kept = e.CreateObject("Kept");
    e.DontDestroyOnLoad(kept);
    auto* keptShape = e.CreateObject("Deep", &kept.GetTransform()).AddComponent<Square>();
    check(keptShape, keptShape);
    e.DestroyImmediate(kept);
    e.DestroyImmediate(*shownShape);
    check(nullptr, hiddenShape);
}

}  // namespace
}  // namespace hexfall::test
