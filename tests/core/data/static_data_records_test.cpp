/*
 * Checks what single records work out from their own fields: text keys, asset paths, the kind of a
 * chest entry, and the texts for amounts and prices. Most records are built directly, with no
 * catalogue behind them. Templates and icons need one, because a record finds its files through
 * the Resources of the catalogue that owns it, so that test writes a small asset tree first.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/data/static/chest/chest_static_data.hpp"
#include "core/data/static/resource_static_data.hpp"
#include "core/data/static/static_data_container.hpp"
#include "engine/core/template.hpp"
#include "tests/support/static_data_documents.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using vinto::core::Data::Static::BaseStaticData;
using vinto::core::Data::Static::ResourceStaticData;
using vinto::core::Data::Static::StaticDataContainer;
using vinto::core::Data::Static::Chest::ChestPartItem;
using vinto::core::Data::Static::Chest::ChestStaticData;

// The folder comes from the class of the record, not from its type: a resource of type "Skin"
// still lives under "Resources", and a chest of type "PlaceReward" under "Chests".
TEST(StaticDataRecords, KeysAndPathsFollowTheSubFolder) {
    struct Case {
        // A pointer to the base class, so the calls below must find the right folder without
        // knowing which kind of record they have.
        const BaseStaticData* record;
        const char* nameKey;
        const char* descriptionKey;
        const char* path;
        const char* iconPath;
    };
    const ResourceStaticData resource("Skin_Tiger", "Skin");
    const ChestStaticData chest("Place_01", "PlaceReward");
    const BaseStaticData plain("Shop", "Shop");
    const Case cases[] = {
        {&resource, "Resources.Skin_Tiger.Name", "Resources.Skin_Tiger.Description",
         "Prefabs/Resources/Skin_Tiger", "Icons/Resources/Skin_Tiger"},
        {&chest, "Chests.Place_01.Name", "Chests.Place_01.Description", "Prefabs/Chests/Place_01",
         "Icons/Chests/Place_01"},
        {&plain, "Shop.Shop.Name", "Shop.Shop.Description", "Prefabs/Shop/Shop", "Icons/Shop/Shop"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.record->NameKey(), c.nameKey);
        EXPECT_EQ(c.record->DescriptionKey(), c.descriptionKey);
        EXPECT_EQ(c.record->Path(), c.path);
        EXPECT_EQ(c.record->IconPath(), c.iconPath);
        // Without a localisation manager the key is its own text.
        EXPECT_EQ(c.record->Name(), c.nameKey);
        EXPECT_EQ(c.record->Description(), c.descriptionKey);
    }
}

// Only Hat gets a template and an icon on disk. Gold is in the same catalogue without either,
// which covers the case of absent files.
TEST(StaticDataRecords, TemplateAndIconComeFromTheCataloguesResourcesWhenPresent) {
    hexfall::test::TempDir dir;
    const auto resources = dir.Path() / "Resources";
    std::filesystem::create_directories(resources / "Prefabs" / "Resources");
    std::filesystem::create_directories(resources / "Icons" / "Resources");
    std::ofstream(resources / "StaticData.json") << hexfall::test::MinimalCatalogue().dump();
    std::ofstream(resources / "Prefabs" / "Resources" / "Hat.json") << R"({"name": "Hat"})";
    // Not a real image, and it need not be: Icon() gives the path of the file and does not decode
    // it.
    std::ofstream(resources / "Icons" / "Resources" / "Hat.png") << "png";

    engine::Resources assets(dir.Path());
    auto catalogue = StaticDataContainer::LoadResource<StaticDataContainer>(assets, "StaticData");
    const auto* hat = catalogue->GetResourceByIdent("Hat");
    ASSERT_NE(hat, nullptr);
    ASSERT_NE(hat->Template(), nullptr);
    EXPECT_EQ(hat->Template()->root["name"], "Hat");
    EXPECT_EQ(hat->Icon(), resources / "Icons" / "Resources" / "Hat.png");

    const auto* gold = catalogue->GetResourceByIdent("Gold");
    // Absent files are no error: the template is null and the icon an empty optional.
    EXPECT_EQ(gold->Template(), nullptr);
    EXPECT_EQ(gold->Icon(), std::nullopt);
    // A record that belongs to no catalogue has nowhere to look.
    EXPECT_EQ(ResourceStaticData("Hat", "Skin").Template(), nullptr);
}

// Builds an entry that differs only in what a test looks at; the identifier is the same for all of
// them.
ChestPartItem Entry(const char* formula, int min = 1, int max = 1) {
    ChestPartItem item;
    item.Ident = "Gold";
    item.WeightFormula = formula;
    item.MinAmount = min;
    item.MaxAmount = max;
    return item;
}

TEST(StaticDataRecords, ChestPartItemFormulaKindsAndAmountText) {
    struct Case {
        const char* formula;
        bool constantReward;
        bool constantWeight;
    };
    // The formula is compared as text, not by its value: "0" makes a constant reward, but " 0" and
    // "0.0" do not, and "1.0" is no constant weight although "1" is.
    const Case cases[] = {
        {"0", true, false},    {"", true, false},     {"1", false, true},      {" 0", false, false},
        {"0.0", false, false}, {"1.0", false, false}, {"TRIES", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Entry(c.formula).IsConstantReward(), c.constantReward) << '"' << c.formula << '"';
        EXPECT_EQ(Entry(c.formula).IsConstantWeight(), c.constantWeight) << '"' << c.formula << '"';
    }
    // An entry with no formula of its own is therefore a constant reward.
    EXPECT_EQ(ChestPartItem().WeightFormula, "0");
    // Equal bounds are written once, different ones joined by a hyphen. The sign is kept as it is,
    // so -2 and 4 read "-2-4".
    EXPECT_EQ(Entry("0", 5, 5).StringAmount(), "5");
    EXPECT_EQ(Entry("0", 1, 3).StringAmount(), "1-3");
    EXPECT_EQ(Entry("0", -2, 4).StringAmount(), "-2-4");
}

TEST(StaticDataRecords, ChestSplitsItsEntriesIntoConstantAndRandomInOrder) {
    ChestStaticData chest("Mixed", "Reward");
    chest.Items = {Entry("0"), Entry(""), Entry("3"), Entry("floor(TRIES / 3)")};
    ASSERT_EQ(chest.ConstantReward().size(), 2u);
    // The split gives pointers into Items, not copies, so they hold only as long as Items is not
    // changed in a way that moves its elements.
    EXPECT_EQ(chest.ConstantReward()[0], &chest.Items[0]);
    EXPECT_EQ(chest.ConstantReward()[1], &chest.Items[1]);
    ASSERT_EQ(chest.RandomReward().size(), 2u);
    EXPECT_EQ(chest.RandomReward()[0], &chest.Items[2]);
    EXPECT_EQ(chest.RandomReward()[1], &chest.Items[3]);

    // A copy splits its own entries, never points into the original's.
    const ChestStaticData copy = chest;
    EXPECT_EQ(copy.RandomReward()[1], &copy.Items[3]);
}

TEST(StaticDataRecords, PriceTextRunsAmountsAndNamesTogether) {
    StaticDataContainer catalogue;
    catalogue.Load(hexfall::test::MinimalCatalogue(), "StaticData.json");
    // There are no separators: 100, the name of Gold, 2, the name of Hat. The names appear as
    // their keys because no localisation manager is present.
    EXPECT_EQ(catalogue.GetChestByIdent("Box")->GetStringPrice(),
              "100Resources.Gold.Name2Resources.Hat.Name");
    EXPECT_EQ(catalogue.GetChestByIdent("Gift")->GetStringPrice(), "");
}

}  // namespace
