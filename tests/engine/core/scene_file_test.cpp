/*
 * Builds objects from JSON templates and scenes that each test writes, then inspects the resulting
 * tree. A template is loaded by name and passed to Instantiate, which creates the objects, fills
 * component fields through Deserialize and turns dotted paths into references before Awake runs.
 * Scenes go through LoadSceneNow and may embed templates, whose paths are looked up inside their
 * own copy first. Bad input surfaces as an AssetError carrying the file, the object path and the
 * field, and must leave the objects that already exist as they were.
 */
#include <stdexcept>

#include "engine/core/asset_error.hpp"
#include "engine/core/template.hpp"
#include "tests/engine/core/engine_fixture.hpp"

namespace hexfall::test {
namespace {

// Test component with two kinds of reference and two plain fields. For `target` the path must lead
// to an object that has a Recorder, while `other` refers to the object itself. A path to an object
// without a Recorder is therefore an error for `target`.
class Linked : public engine::Component {
  public:
    engine::Ref<Recorder> target;
    engine::Ref<engine::Object> other;
    float speed = 1.5f;
    engine::Color tint;
    void Deserialize(engine::FieldReader& fields) override {
        fields.ReadRef("target", target);
        fields.ReadRef("other", other);
        fields.Read("speed", speed);
        fields.Read("tint", tint);
    }
    // Notes the state at the moment of Awake. Checking `target` after Instantiate returns could
    // not tell whether it was set in time.
    bool sawTargetInAwake = false;
    void Awake() override { sawTargetInAwake = static_cast<bool>(target); }
};

class SceneFileTest : public EngineTest {
  protected:
    engine::Engine& Make() {
        auto& e = MakeEngine();
        // Type names in the files are looked up among the registered ones, so this must happen
        // before a file that uses "Linked" is built. An unregistered name such as "Nope" is an
        // error.
        e.GetComponentTypes().Register<Linked>("Linked");
        return e;
    }
};

TEST_F(SceneFileTest, TemplatesResolveDottedReferencesBeforeAnyAwake) {
    WriteFile("Resources/Prefabs/Menu.json", R"({
      "name": "Menu", "layer": 5, "tag": "UI", "position": [1, 2, 3], "rotation": [0, 90, 0],
      "components": [{"type": "Linked", "target": "Panel.Button", "other": "Panel", "speed": 4,
                      "tint": "#ff000080"}],
      "children": [{"name": "Panel", "children": [
          {"name": "Button", "components": [{"type": "Recorder", "label": "b"}]}]}]
    })");
    auto& e = Make();
    auto& parent = e.CreateObject("Parent");
    // The offset shows that the file's position is local to the parent: 10 + 1 gives the world x
    // of 11 expected below.
    parent.GetTransform().SetPosition({10, 0, 0});
    auto& menu =
        e.Instantiate(*e.GetResources().LoadTemplate("Prefabs/Menu"), &parent.GetTransform());
    auto* linked = menu.GetComponent<Linked>();
    ASSERT_NE(linked, nullptr);
    EXPECT_TRUE(linked->sawTargetInAwake);
    EXPECT_EQ(linked->target->label, "b");
    EXPECT_EQ(linked->other->name, "Panel");
    EXPECT_EQ(linked->speed, 4.0f);
    // The last two hex digits are alpha: 0x80 is 128, so 128/255.
    EXPECT_NEAR(linked->tint.a, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(menu.Layer(), 5);
    EXPECT_EQ(menu.tag, "UI");
    EXPECT_NEAR(menu.GetTransform().Position().x, 11.0f, 1e-5);
    // A turn of 90 degrees about y, given in degrees in the file, swings the forward direction
    // onto +x.
    EXPECT_NEAR(menu.GetTransform().Forward().x, 1.0f, 1e-5);

    // The position passed here replaces the one in the file. World y becomes 5, neither the file's
    // 2 nor the sum 7.
    auto& second = e.Instantiate(*e.GetResources().LoadTemplate("Prefabs/Menu"), {0, 5, 0},
                                 engine::Quat(1, 0, 0, 0));
    EXPECT_NEAR(second.GetTransform().Position().y, 5.0f, 1e-5);
    // Each copy refers to its own Button. Sharing the target would tie the second menu to the
    // first one's objects.
    EXPECT_NE(second.GetComponent<Linked>()->target.Get(), linked->target.Get());
}

TEST_F(SceneFileTest, EmbeddedTemplatesTakeOverrides) {
    WriteFile("Resources/Prefabs/Leaf.json",
              R"({"name": "Leaf", "components": [{"type": "Recorder"}]})");
    // Both children embed the same leaf, and the keys beside "template" override that leaf's own
    // values for one copy only.
    WriteFile("Resources/Prefabs/Tree.json", R"({"name": "Tree", "children": [
        {"template": "Prefabs/Leaf", "name": "Left", "position": [-1, 0, 0]},
        {"template": "Prefabs/Leaf", "name": "Right", "active": false}]})");
    auto& e = Make();
    auto& tree = e.Instantiate(*e.GetResources().LoadTemplate("Prefabs/Tree"));
    ASSERT_EQ(tree.GetTransform().ChildCount(), 2);
    EXPECT_EQ(tree.GetTransform().GetChild(0)->Name(), "Left");
    EXPECT_FALSE(tree.GetTransform().GetChild(1)->GetGameObject().ActiveSelf());
    // The log proves two things: the new name is in place before Awake, and the inactive Right
    // gets neither Awake nor OnEnable.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Left:Awake", "Left:OnEnable"}));
}

TEST_F(SceneFileTest, ScenesEmbedTemplatesWhosePathsMeanTheirOwnCopy) {
    // Two copies of one template side by side: each copy's "Panel.Button" is its own.
    WriteFile("Resources/Prefabs/Menu.json", R"({
      "name": "Menu", "components": [{"type": "Linked", "target": "Panel.Button"}],
      "children": [{"name": "Panel", "children": [
          {"name": "Button", "components": [{"type": "Recorder", "label": "b"}]}]}]
    })");
    // The second entry adds a Linked of its own beside the one from the template. Its path "First"
    // names nothing inside the copy, so the lookup has to go on to the scene's roots.
    WriteFile("Scenes/Two.json", R"({"objects": [
      {"template": "Prefabs/Menu", "name": "First"},
      {"template": "Prefabs/Menu", "name": "Second", "active": false,
       "components": [{"type": "Linked", "other": "First"}]}]})");
    auto& e = Make();
    e.LoadSceneNow("Two");
    ASSERT_EQ(e.RootObjects().size(), 2u);
    engine::Object& first = *e.RootObjects()[0];
    engine::Object& second = *e.RootObjects()[1];
    EXPECT_FALSE(second.ActiveSelf());
    // Walks Menu, Panel, Button by child index, so the expected object is found without the path
    // lookup under test.
    auto own = [](engine::Object& menu) {
        return &menu.GetTransform().GetChild(0)->GetChild(0)->GetGameObject();
    };
    EXPECT_EQ(&first.GetComponent<Linked>()->target->GetGameObject(), own(first));
    const auto linked = second.GetComponents<Linked>();
    // The template's component comes first and the one added by the scene second. The indexes
    // below depend on that order.
    ASSERT_EQ(linked.size(), 2u);
    EXPECT_EQ(&linked[0]->target->GetGameObject(), own(second));
    EXPECT_EQ(linked[1]->other.Get(), &first) << "a path outside the copy still finds the scene";

    // A copy of a scene root is built from its description: inactive, with its own references.
    engine::Object& copy = e.Instantiate(second);
    EXPECT_NE(&copy, &second);
    EXPECT_EQ(copy.name, "Second");
    EXPECT_FALSE(copy.ActiveSelf());
    // The new copy must point at its own Button, not at the one belonging to the object it was
    // copied from.
    EXPECT_EQ(&copy.GetComponents<Linked>()[0]->target->GetGameObject(), own(copy));
    EXPECT_THROW(e.Instantiate(*own(first)), std::invalid_argument) << "not a scene root";
}

TEST_F(SceneFileTest, MalformedFilesNameTheFileTheObjectAndTheField) {
    struct Case {
        const char* text;
        const char* objectPath;
        const char* field;
    };
    // The index of a case becomes its file name, and the order matters: case 7 embeds
    // Prefabs/Bad0, which case 0 has written by then. Its expected path, Root.Root.Kid, is the
    // outer root, the embedded root and the child with the fault.
    const std::vector<Case> cases = {
        {R"({"name": "Root", "children": [{"name": "Kid", "components": [{"type": "Linked", "speed": "fast"}]}]})",
         "Root.Kid", "Linked.speed"},
        {R"({"name": "Root", "components": [{"type": "Nope"}]})", "Root", "components[0].type"},
        {R"({"name": "Root", "components": [{"type": "Linked", "target": "Missing"}]})", "Root",
         "Linked.target"},
        {R"({"name": "Root", "components": [{"type": "Linked", "target": "Root"}]})", "Root",
         "Linked.target"},
        {R"({"name": "Root", "position": [1, 2]})", "Root", "position"},
        {R"({"name": "Root", "layer": 40})", "Root", "layer"},
        {R"({"name": "Root", "colour": 1})", "Root", "colour"},
        // A fault inside an embedded template is reported against that template's file.
        {R"({"name": "Root", "children": [{"template": "Prefabs/Bad0"}]})", "Root.Root.Kid",
         "Linked.speed"},
        {R"({"name": "Root", )", "", ""},
    };
    auto& e = Make();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string name = "Prefabs/Bad" + std::to_string(i);
        WriteFile("Resources/" + name + ".json", cases[i].text);
        // Taken before the attempts, so objects created ahead of the error and not removed again
        // would show up as a higher count.
        const std::size_t objectsBefore = e.ObjectCount();
        // Every copy fails alike: a template read once is not taken for a good one the next time.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                // Loading and building share one try block, so the test accepts the error from
                // either step.
                e.Instantiate(*e.GetResources().LoadTemplate(name));
                ADD_FAILURE() << "case " << i << " loaded at attempt " << attempt;
            } catch (const engine::AssetError& error) {
                // Case 7 is the one whose fault lies in another file than the one being loaded.
                const std::string file = i == 7 ? "Prefabs/Bad0.json" : name + ".json";
                EXPECT_NE(error.file.find(file), std::string::npos) << i << ": " << error.what();
                EXPECT_EQ(error.objectPath, cases[i].objectPath) << i << ": " << error.what();
                EXPECT_EQ(error.field, cases[i].field) << i << ": " << error.what();
            }
            EXPECT_EQ(e.ObjectCount(), objectsBefore) << "case " << i << " left objects behind";
        }
    }
}

TEST_F(SceneFileTest, ATemplateReadOnceStillBuildsEachCopyAfreshAndEditedCopiesBuildTheirEdits) {
    WriteFile("Resources/Prefabs/Leaf.json", R"({"name": "Leaf", "components": [
        {"type": "Linked", "speed": 2, "target": "Tip"}],
        "children": [{"name": "Tip", "components": [{"type": "Recorder", "label": "tip"}]}]})");
    WriteFile(
        "Resources/Prefabs/Tree.json",
        R"({"name": "Tree", "children": [{"template": "Prefabs/Leaf", "position": [1, 0, 0]}]})");
    auto& e = Make();
    const engine::TemplatePtr tree = e.GetResources().LoadTemplate("Prefabs/Tree");
    // Finds the Linked on the embedded leaf, the first child of the tree that was built.
    auto leafOf = [](engine::Object& root) {
        return root.GetTransform().GetChild(0)->GetGameObject().GetComponent<Linked>();
    };
    Linked* first = leafOf(e.Instantiate(*tree));
    // Changes the live component only. If the next copy also had 9, the edit would have leaked
    // into the shared template.
    first->speed = 9.0f;
    Linked* second = leafOf(e.Instantiate(*tree));
    EXPECT_EQ(second->speed, 2.0f) << "a copy takes the file's values, not an earlier copy's";
    EXPECT_NE(second->target.Get(), first->target.Get());
    EXPECT_EQ(second->GetTransform().LocalPosition(), engine::Vec3(1, 0, 0));

    // A copy of the template is not the resource's own, and may be edited between builds.
    engine::Template edited = *tree;
    // Adds a one-element component list beside the "template" key. The list extends the leaf's own
    // components, so the child ends up with one Linked and one Recorder.
    edited.root["children"][0]["components"] = {{{"type", "Recorder"}, {"label", "extra"}}};
    engine::Object& changed = e.Instantiate(edited);
    EXPECT_EQ(changed.GetTransform().GetChild(0)->GetGameObject().GetComponents<Linked>().size(),
              1u);
    EXPECT_NE(changed.GetTransform().GetChild(0)->GetGameObject().GetComponent<Recorder>(),
              nullptr);
    // Edits a template that has already been built once. A result remembered from that build would
    // still give the old name.
    edited.root["children"][0]["name"] = "Renamed";
    EXPECT_EQ(e.Instantiate(edited).GetTransform().GetChild(0)->Name(), "Renamed");
    // The resource's own template must not have picked up either edit.
    EXPECT_EQ(e.Instantiate(*tree).GetTransform().GetChild(0)->Name(), "Leaf");
    EXPECT_EQ(leafOf(e.Instantiate(*tree))->speed, 2.0f);
}

TEST_F(SceneFileTest, ABadSceneFailsBeforeTheCurrentSceneIsTornDown) {
    WriteFile("Scenes/Good.json",
              R"({"objects": [{"name": "G", "components": [{"type": "Recorder"}]}]})");
    WriteFile("Scenes/Bad.json",
              R"({"objects": [{"name": "B", "components": [{"type": "Nope"}]}]})");
    auto& e = Make();
    e.LoadSceneNow("Good");
    // The scene file is readable but names an unknown component type, so the load has to find that
    // out before it gives up the current scene.
    EXPECT_THROW(e.LoadSceneNow("Bad"), engine::AssetError);
    // A scene without a file fails with the same error type and leaves the current scene just as
    // intact.
    EXPECT_THROW(e.LoadSceneNow("Missing"), engine::AssetError);
    EXPECT_EQ(e.ActiveSceneName(), "Good");
    ASSERT_EQ(e.RootObjects().size(), 1u);
    EXPECT_EQ(e.RootObjects()[0]->name, "G");
}

}  // namespace
}  // namespace hexfall::test
