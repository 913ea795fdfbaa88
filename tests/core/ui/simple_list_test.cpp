#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/managers/not_implemented_error.hpp"
#include "core/ui/simple_list/simple_list.hpp"
#include "core/ui/simple_list/simple_list_item.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/field_reader.hpp"
#include "engine/core/template.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {
namespace {

using vinto::core::Utils::SimpleList::ItemData;
using vinto::core::Utils::SimpleList::SimpleList;
using vinto::core::Utils::SimpleList::SimpleListItem;

/// A cell that shows a string in its "Label" child (a reference inside the cell).
class NameCell : public SimpleListItem {
  public:
    engine::Ref<engine::Object> Label;
    int updates = 0;

    void Deserialize(engine::FieldReader& fields) override { fields.ReadRef("Label", Label); }

  protected:
    void UpdateInternal() override {
        ++updates;
        if (const std::string* text = DataAs<std::string>(); text && Label)
            Label->name = *text;
    }
};

/// A cell of the base class, which has nothing to show.
class BareCell : public SimpleListItem {};

class SimpleListTest : public ::testing::Test {
  protected:
    SimpleListTest() : engine(Config()) {
        engine.GetComponentTypes().Register<SimpleList>("SimpleList");
        engine.GetComponentTypes().Register<NameCell>("NameCell");
    }
    static engine::EngineConfig Config() {
        engine::EngineConfig config;
        config.assetDir = AssetDir();
        return config;
    }

    /// A "Panel" holding a list with an item template (and a delimiter when asked).
    SimpleList& MakeList(bool withDelimiter) {
        engine::Template source;
        source.path = "Test/ListPanel";
        source.file = "list_panel.json";
        nlohmann::json list = {
            {"name", "List"},
            {"components", {{{"type", "SimpleList"}, {"ListItemTemplate", "List.Item"}}}},
            {"children",
             {{{"name", "Item"},
               {"components", {{{"type", "NameCell"}, {"Label", "Item.Label"}}}},
               {"children", {{{"name", "Label"}}}}}}}};
        if (withDelimiter) {
            list["components"][0]["ListDelimiterTemplate"] = "List.Line";
            list["children"].push_back({{"name", "Line"}});
        }
        source.root = {{"name", "Panel"}, {"children", {list}}};
        engine::Object& panel = engine.Instantiate(source);
        return *engine::FindDescendant(panel.GetTransform(), "List")
                    ->GetGameObject()
                    .GetComponent<SimpleList>();
    }

    /// The list's children other than its templates, as "Item:<label>" or the object's name.
    static std::vector<std::string> Shown(SimpleList& list) {
        std::vector<std::string> shown;
        for (engine::Transform* child : list.GetTransform().Children()) {
            engine::Object& object = child->GetGameObject();
            if (list.ListItemTemplate == &object || list.ListDelimiterTemplate == &object)
                continue;
            if (auto* cell = object.GetComponent<NameCell>())
                shown.push_back("Item:" + cell->Label->name + (object.ActiveSelf() ? "" : "?"));
            else
                shown.push_back(object.name + (object.ActiveSelf() ? "" : "?"));
        }
        return shown;
    }

    using Names = std::vector<std::string>;
    static std::shared_ptr<const Names> Collection(Names names) {
        return std::make_shared<const Names>(std::move(names));
    }

    LogCapture logs;
    engine::Engine engine;
};

TEST_F(SimpleListTest, BuildsACellPerElementWithDelimitersBetween) {
    SimpleList& list = MakeList(true);
    EXPECT_FALSE(list.ListItemTemplate->ActiveSelf());
    EXPECT_FALSE(list.ListDelimiterTemplate->ActiveSelf());
    EXPECT_TRUE(Shown(list).empty());

    list.SetData(Collection({"a", "b", "c"}));
    EXPECT_EQ(Shown(list), (Names{"Item:a", "Line", "Item:b", "Line", "Item:c"}));
    // Each copy's reference points into that copy, not at the template's child.
    auto* first = list.GetTransform().GetChild(2)->GetGameObject().GetComponent<NameCell>();
    EXPECT_TRUE(first->Label->GetTransform().IsChildOf(first->GetTransform()));
    EXPECT_EQ(first->updates, 1);
    EXPECT_EQ(list.ListItemTemplate->GetTransform().Find("Label")->GetGameObject().name, "Label");

    list.SetData(Collection({"only"}));
    EXPECT_EQ(Shown(list).back(), "Item:only");  // no delimiter after the last cell
    engine.Tick(0.02f);
    EXPECT_EQ(Shown(list), (Names{"Item:only"}));
}

TEST_F(SimpleListTest, RebuildsOnlyForAnotherCollectionObject) {
    SimpleList& list = MakeList(false);
    auto names = Collection({"a", "b"});
    list.SetData(names);
    engine.Tick(0.02f);
    engine::Transform* firstCell = list.GetTransform().GetChild(1);

    list.SetData(names);  // the same object: nothing happens
    EXPECT_EQ(list.GetTransform().ChildCount(), 3);
    EXPECT_FALSE(firstCell->GetGameObject().IsBeingDestroyed());

    // Equal contents in another collection rebuild everything; until the end of the frame the
    // old cells are still children next to the new ones.
    list.SetData(Collection({"a", "b"}));
    EXPECT_EQ(Shown(list), (Names{"Item:a", "Item:b", "Item:a", "Item:b"}));
    EXPECT_TRUE(firstCell->GetGameObject().IsBeingDestroyed());
    engine.Tick(0.02f);
    EXPECT_EQ(Shown(list), (Names{"Item:a", "Item:b"}));
    EXPECT_NE(list.GetTransform().GetChild(1), firstCell);

    list.SetData(nullptr);
    engine.Tick(0.02f);
    EXPECT_TRUE(Shown(list).empty());
    EXPECT_EQ(list.GetTransform().ChildCount(), 1);  // the template stays
}

TEST_F(SimpleListTest, CellDataIsTheElementItselfAndOutlivesTheList) {
    struct Record {
        std::string ident;
    };
    const Record coin{"Coin"};
    const Record gem{"Gem"};
    auto records =
        std::make_shared<const std::vector<const Record*>>(std::vector<const Record*>{&coin, &gem});
    vinto::core::Utils::SimpleList::ListData data(records);
    ASSERT_EQ(data.Items().size(), 2u);
    // A list of pointers gives each cell the record pointed at.
    EXPECT_EQ(data.Items()[1].Get<Record>(), &gem);
    EXPECT_EQ(data.Items()[0].Get<std::string>(), nullptr);
    EXPECT_EQ(data.As<const Record*>(), records);

    // A list of values gives each cell the value inside the collection, kept alive by the cell.
    auto values = Collection({"x"});
    vinto::core::Utils::SimpleList::ListData byValue(values);
    ItemData kept = byValue.Items()[0];
    const std::string* inside = &values->front();
    values.reset();
    byValue = {};
    EXPECT_EQ(kept.Get<std::string>(), inside);
    EXPECT_EQ(*kept.Get<std::string>(), "x");
    EXPECT_FALSE(ItemData() == kept);
}

TEST_F(SimpleListTest, ItemShowsItselfAndUpdatesOnlyForANewValue) {
    engine::Object& object = engine.CreateObject("Cell");
    object.SetActive(false);
    auto* cell = object.AddComponent<NameCell>();
    auto value = std::make_shared<const std::string>("v");

    cell->SetData(ItemData(value));
    EXPECT_TRUE(object.ActiveSelf());
    EXPECT_EQ(cell->updates, 1);
    cell->SetData(ItemData(value));
    EXPECT_EQ(cell->updates, 1);
    cell->SetData(ItemData(std::make_shared<const std::string>("v")));  // equal, not the same
    EXPECT_EQ(cell->updates, 2);

    auto* bare = engine.CreateObject("Bare").AddComponent<BareCell>();
    EXPECT_THROW(bare->SetData(ItemData(value)), vinto::core::Managers::NotImplementedError);
}

}  // namespace
}  // namespace hexfall::test
