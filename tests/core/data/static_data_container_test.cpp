/*
 * Pins down how the static data catalogue is searched, loaded and refused. The lookup test fills
 * the lists by hand; the others go through Load with a parsed document, or through LoadResource
 * with a file in a temporary Resources folder. Most of the refusals come from one table: each row
 * makes a single change to the minimal catalogue and states which record, field and message the
 * AssetError must carry. The last test is the counterpart, with unusual documents that must still
 * load.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/data/static/static_data_container.hpp"
#include "engine/core/asset_error.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/static_data_documents.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using vinto::core::Data::Static::ResourceStaticData;
using vinto::core::Data::Static::StaticDataContainer;
using vinto::core::Data::Static::Chest::ChestPartItemType;
using vinto::core::Data::Static::Chest::ChestStaticData;

// Reduces the found chests to their identifiers, in order and with duplicates kept, so one
// comparison checks which chests were found and in what sequence.
std::vector<std::string> Idents(const std::vector<const ChestStaticData*>& chests) {
    std::vector<std::string> out;
    for (const auto* chest : chests)
        out.push_back(chest->Ident);
    return out;
}

// The records are pushed in directly because Load refuses duplicate identifiers (see the duplicate
// cases further down), so the rule that the first match wins can only be set up by hand. Each pair
// of equal identifiers differs in type, and the result is compared by address, so finding the
// second record would fail.
TEST(StaticDataContainer, LookupsScanInListOrderAndTakeTheFirstMatch) {
    StaticDataContainer catalogue;
    catalogue.ResourcesStatic.push_back(std::make_unique<ResourceStaticData>("Gold", "Currency"));
    catalogue.ResourcesStatic.push_back(std::make_unique<ResourceStaticData>("Gold", "Skin"));
    catalogue.ChestsStatic.push_back(std::make_unique<ChestStaticData>("Place_01_Reward", "Place"));
    catalogue.ChestsStatic.push_back(std::make_unique<ChestStaticData>("Offer", "Product"));
    catalogue.ChestsStatic.push_back(std::make_unique<ChestStaticData>("Place_02_Reward", "Place"));
    catalogue.ChestsStatic.push_back(std::make_unique<ChestStaticData>("Offer", "Reward"));

    EXPECT_EQ(catalogue.GetResourceByIdent("Gold"), catalogue.ResourcesStatic[0].get());
    EXPECT_EQ(catalogue.GetChestByIdent("Offer"), catalogue.ChestsStatic[1].get());
    // Letter case counts, so "gold" does not find "Gold".
    EXPECT_EQ(catalogue.GetResourceByIdent("gold"), nullptr);
    EXPECT_EQ(catalogue.GetResourceByIdent(""), nullptr);
    // The whole identifier must match: "Place" is the type of two chests and the start of their
    // identifiers, yet it finds neither.
    EXPECT_EQ(catalogue.GetChestByIdent("Place"), nullptr);

    using List = std::vector<std::string>;
    // Only identifiers are compared with the postfix. The second "Offer" has the type "Reward" and
    // is still left out.
    EXPECT_EQ(Idents(catalogue.GetChestsByIdentPostfix("_Reward")),
              (List{"Place_01_Reward", "Place_02_Reward"}));
    EXPECT_EQ(Idents(catalogue.GetChestsByIdentPostfix("")),
              (List{"Place_01_Reward", "Offer", "Place_02_Reward", "Offer"}));
    EXPECT_TRUE(catalogue.GetChestsByIdentPostfix("reward").empty());
    EXPECT_EQ(Idents(catalogue.GetChestsByType("Place")),
              (List{"Place_01_Reward", "Place_02_Reward"}));
    EXPECT_TRUE(catalogue.GetChestsByType("place").empty());
}

// The expected values belong to MinimalCatalogue, so a change to that fixture has to be carried
// over here. Fields marked as defaults are filled in by the loader.
TEST(StaticDataContainer, LoadResolvesReferencesAndAppliesDefaults) {
    StaticDataContainer catalogue;
    catalogue.Load(hexfall::test::MinimalCatalogue(), "StaticData.json");

    // The sizes are asserted, not just expected, so the test stops here if the lists came out
    // differently from what the rest relies on.
    ASSERT_EQ(catalogue.ResourcesStatic.size(), 2u);
    ASSERT_EQ(catalogue.ChestsStatic.size(), 3u);
    const ChestStaticData* gift = catalogue.GetChestByIdent("Gift");
    const ChestStaticData* box = catalogue.GetChestByIdent("Box");
    // References are compared as pointers: an identifier in the document must turn into the very
    // record held in the catalogue's lists, not into an equal copy.
    EXPECT_EQ(catalogue.BaseParams.UserFirstInitChests, std::vector<const ChestStaticData*>{gift});
    EXPECT_TRUE(catalogue.BaseParams.IosUserFirstInitChests.empty());
    EXPECT_EQ(catalogue.AdsParams.AdsDisablerResource, catalogue.GetResourceByIdent("Hat"));
    EXPECT_EQ(catalogue.AdsParams.AdsDisablerChest, catalogue.GetChestByIdent("Store"));
    EXPECT_EQ(catalogue.AdsParams.InterstitialInterval, 60u);
    EXPECT_EQ(catalogue.AdsParams.Appodeal.AppKey(), "android");
    EXPECT_TRUE(catalogue.PrivacyParams.Enabled);  // default
    EXPECT_EQ(catalogue.BaseParams.Credits, "");   // default

    EXPECT_EQ(box->PeriodForCollect, 60.0f);
    // Asserted because the next lines index into the list; a shorter one would be read out of
    // bounds.
    ASSERT_EQ(box->Price.size(), 2u);
    EXPECT_EQ(box->Price[0].Type, ChestPartItemType::Resource);  // default type
    EXPECT_EQ(box->Price[1].Amount, 2);
    ASSERT_EQ(box->Items.size(), 2u);
    EXPECT_EQ(box->Items[0].Type, ChestPartItemType::Chest);
    EXPECT_EQ(box->Items[0].MinAmount, 1);  // defaults
    EXPECT_EQ(box->Items[0].MaxAmount, 1);
    EXPECT_TRUE(box->Items[0].IsConstantReward());
    EXPECT_TRUE(box->Items[1].IsConstantWeight());
    EXPECT_EQ(gift->PeriodForCollect, 0.0f);
    // Each record knows the catalogue it belongs to. Template() depends on this link, and gives
    // null for a record that has none.
    EXPECT_EQ(gift->Catalogue(), &catalogue);
}

TEST(StaticDataContainer, LoadResourceLogsWhatTheCatalogueHolds) {
    hexfall::test::TempDir dir;
    // The folder has to exist first, since an ofstream creates a file but not its directories.
    std::filesystem::create_directories(dir.Path() / "Resources");
    // The stream is a temporary that is destroyed at the end of this statement, so the text is
    // flushed and the file closed before the loader opens it.
    std::ofstream(dir.Path() / "Resources" / "StaticData.json")
        << hexfall::test::MinimalCatalogue().dump();
    engine::Resources assets(dir.Path());
    // Created before the load, so that the summary line is written while the capture is in place.
    hexfall::test::LogCapture log;
    auto catalogue = StaticDataContainer::LoadResource<StaticDataContainer>(assets, "StaticData");
    // The catalogue keeps a pointer to the Resources it came from. Here `assets` is declared first
    // and so is destroyed after the catalogue.
    EXPECT_EQ(catalogue->GetResources(), &assets);
    EXPECT_TRUE(log.Contains("StaticData: 2 resources (1 Currency, 1 Skin), 3 chests"));
}

// A syntax error, and a number no type can hold (which the parser reports another way).
TEST(StaticDataContainer, TextsThatAreNotJsonNameTheFile) {
    // The first text has a comma where a value belongs. The second follows the JSON grammar, but
    // 1E400 is above the largest double, about 1.8E308, so the parser throws its out-of-range
    // error instead of a parse error. Both must arrive as an AssetError; another exception type
    // would escape the catch and fail the test.
    for (const char* text : {"{\n  \"ResourcesStatic\": [,]\n}", "{\"ResourcesStatic\": 1E400}"}) {
        hexfall::test::TempDir dir;
        std::filesystem::create_directories(dir.Path() / "Resources");
        std::ofstream(dir.Path() / "Resources" / "StaticData.json") << text;
        engine::Resources assets(dir.Path());
        try {
            (void)StaticDataContainer::LoadResource<StaticDataContainer>(assets, "StaticData");
            // ADD_FAILURE, unlike FAIL, does not return, so the second text is still tried when
            // the first one loads.
            ADD_FAILURE() << "loaded " << text;
        } catch (const engine::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find("StaticData.json"), std::string::npos) << e.what();
        }
    }
}

// A catalogue nested far deeper than any record needs is refused before it is parsed: reading,
// copying or printing it would recurse once per level and overflow the stack.
TEST(StaticDataContainer, ADeeplyNestedCatalogueIsRefusedNamingTheFile) {
    hexfall::test::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "Resources");
    const auto file = dir.Path() / "Resources" / "StaticData.json";
    // The brackets are balanced, so the text is well-formed JSON and its depth is the reason to
    // refuse it. 200000 levels are far beyond the limit of 128 that the message names.
    constexpr int kDepth = 200000;
    std::ofstream(file) << "{\"ResourcesStatic\": " << std::string(kDepth, '[')
                        << std::string(kDepth, ']') << "}";
    engine::Resources assets(dir.Path());
    try {
        (void)StaticDataContainer::LoadResource<StaticDataContainer>(assets, "StaticData");
        FAIL() << "loaded a broken file";
    } catch (const engine::AssetError& e) {
        // When loading from disk the error carries the full path of the file, not just the asset
        // name.
        EXPECT_EQ(e.file, file.string());
        EXPECT_NE(std::string(e.what()).find("nested deeper than 128 levels"), std::string::npos)
            << e.what();
    }
}

// Each case breaks one thing in the minimal catalogue; the error must point at it.
struct BrokenCase {
    // Shown through SCOPED_TRACE when the case fails.
    const char* name;
    const char* pointer;  // JSON pointer of the value to replace (or remove, when value is null)
    // kRemove takes the value away. Any other value, even a JSON null, is written into the
    // document.
    nlohmann::json value;
    // The list and index, followed by the identifier when the record has a usable one:
    // "ChestsStatic[1] Box", but just "ChestsStatic[1]" when Ident is missing. It names where the
    // check failed, which need not be where the edit was made: the chest that contains itself is
    // edited in ChestsStatic[0] and reported in ChestsStatic[1].
    const char* record;
    // The path inside that record, or from the top of the document for a value outside the record
    // lists. The pointer /ChestsStatic/0/Items/0/Ident is reported as Items[0].Ident.
    const char* field;
    // A part of the error text, not all of it.
    const char* message;
};

// Makes the single change of a case in `document`. Removal goes through the parent, so it works
// for members of an object only: erasing by a text key throws on an array.
void Apply(nlohmann::json& document, const BrokenCase& c) {
    const nlohmann::json::json_pointer pointer(c.pointer);
    if (c.value.is_discarded()) {
        document[pointer.parent_pointer()].erase(pointer.back());
    } else {
        // Indexing by a pointer creates a member that is not there yet. The cases with a misspelt
        // or unknown field rely on this to add one.
        document[pointer] = c.value;
    }
}

// A discarded value is no JSON data, so it cannot be confused with something a case wants to
// write, null included.
const nlohmann::json kRemove = nlohmann::json::value_t::discarded;

// Limits worth knowing in the table: 3000000000 is above the largest int, 2147483647, so it fails
// as out of range. 2147483647 itself fits and is refused only by the limit of 100 chests granted
// at once. A MaxAmount of 2 fails against the MinAmount of 5 already in the fixture.
TEST(StaticDataContainer, BrokenDocumentsFailWithTheRecordAndTheField) {
    // Weight formulas are tried out while loading, and not only for a chest never opened: 1 /
    // (TRIES - 1) gives -1 for TRIES 0 and is infinite for TRIES 1, which is the case the message
    // names. The self-containing chest works because its new entry has no WeightFormula and so
    // defaults to a constant reward: Gift now always grants Box, which already always grants Gift.
    const BrokenCase cases[] = {
        {"missing list", "/ResourcesStatic", kRemove, "", "ResourcesStatic", "missing"},
        {"missing parameter", "/PrivacyParams/PrivacyPolicyURL", kRemove, "",
         "PrivacyParams.PrivacyPolicyURL", "missing"},
        {"missing ident", "/ChestsStatic/1/Ident", kRemove, "ChestsStatic[1]", "Ident", "missing"},
        {"missing entry ident", "/ChestsStatic/0/Items/0/Ident", kRemove, "ChestsStatic[0] Gift",
         "Items[0].Ident", "missing"},
        {"empty ident", "/ResourcesStatic/1/Ident", "", "ResourcesStatic[1]", "Ident",
         "must not be empty"},
        {"ident of wrong type", "/ResourcesStatic/0/Ident", 7, "ResourcesStatic[0]", "Ident",
         "expected a text"},
        {"list of wrong type", "/ChestsStatic", nlohmann::json::object(), "", "ChestsStatic",
         "expected an array"},
        {"record of wrong type", "/ResourcesStatic/1", "Hat", "ResourcesStatic[1]", "",
         "expected an object"},
        {"fraction for a count", "/ChestsStatic/0/Items/0/MinAmount", 1.5, "ChestsStatic[0] Gift",
         "Items[0].MinAmount", "expected a whole number"},
        {"count beyond int", "/ChestsStatic/0/Items/0/MaxAmount", 3000000000u,
         "ChestsStatic[0] Gift", "Items[0].MaxAmount", "out of range"},
        {"text for a number", "/ChestsStatic/1/PeriodForCollect", "60", "ChestsStatic[1] Box",
         "PeriodForCollect", "expected a number"},
        {"negative period", "/ChestsStatic/1/PeriodForCollect", -1, "ChestsStatic[1] Box",
         "PeriodForCollect", "must not be negative"},
        {"text for a flag", "/AdsParams/IsTest", "yes", "", "AdsParams.IsTest",
         "expected true or false"},
        {"negative seconds", "/AdsParams/InterstitialInterval", -5, "",
         "AdsParams.InterstitialInterval", "at least 0"},
        {"unknown item type", "/ChestsStatic/0/Items/0/Type", "Gem", "ChestsStatic[0] Gift",
         "Items[0].Type", "expected one of Resource, Chest, Social"},
        {"unknown resource", "/AdsParams/AdsDisablerResource", "NoAds", "",
         "AdsParams.AdsDisablerResource", "no resource with Ident 'NoAds'"},
        {"reference of wrong type", "/AdsParams/AdsDisablerChest", 3, "",
         "AdsParams.AdsDisablerChest", "expected the Ident of a chest"},
        {"unknown chest in a list", "/BaseParams/AndroidUserFirstInitChests/0", "Welcome", "",
         "BaseParams.AndroidUserFirstInitChests[0]", "no chest with Ident 'Welcome'"},
        {"unknown reward resource", "/ChestsStatic/0/Items/0/Ident", "Silver",
         "ChestsStatic[0] Gift", "Items[0].Ident", "no resource with Ident 'Silver'"},
        {"unknown nested chest", "/ChestsStatic/1/Items/0/Ident", "Crate", "ChestsStatic[1] Box",
         "Items[0].Ident", "no chest with Ident 'Crate'"},
        {"unknown price resource", "/ChestsStatic/1/Price/1/Ident", "Cap", "ChestsStatic[1] Box",
         "Price[1].Ident", "no resource with Ident 'Cap'"},
        {"duplicate resource", "/ResourcesStatic/1/Ident", "Gold", "ResourcesStatic[1] Gold",
         "Ident", "duplicate identifier 'Gold', already used by ResourcesStatic[0]"},
        {"duplicate chest", "/ChestsStatic/2/Ident", "Gift", "ChestsStatic[2] Gift", "Ident",
         "duplicate identifier 'Gift', already used by ChestsStatic[0]"},
        {"misspelt optional field", "/ChestsStatic/0/Items/0/MinAmout", 3, "ChestsStatic[0] Gift",
         "Items[0].MinAmout", "unknown field"},
        {"unknown top-level field", "/GameParams", nlohmann::json::object(), "", "GameParams",
         "unknown field"},
        {"weight formula that does not parse", "/ChestsStatic/1/Items/1/WeightFormula",
         "TRIES * (2 +", "ChestsStatic[1] Box", "Items[1].WeightFormula", "TRIES * (2 +"},
        {"a chest granted two billion times",
         "/ChestsStatic/1/Items/0",
         {{"Type", "Chest"},
          {"Ident", "Gift"},
          {"MinAmount", 2147483647},
          {"MaxAmount", 2147483647}},
         "ChestsStatic[1] Box",
         "Items[0].MaxAmount",
         "a chest is granted at most 100 times at once, not 2147483647"},
        {"negative amount", "/ChestsStatic/0/Items/0/MinAmount", -5, "ChestsStatic[0] Gift",
         "Items[0].MinAmount", "must not be negative"},
        {"amounts the wrong way round", "/ChestsStatic/0/Items/0/MaxAmount", 2,
         "ChestsStatic[0] Gift", "Items[0].MaxAmount", "must be at least MinAmount (5)"},
        {"negative price", "/ChestsStatic/1/Price/0/Amount", -100, "ChestsStatic[1] Box",
         "Price[0].Amount", "must not be negative"},
        {"formula with an unknown name", "/ChestsStatic/1/Items/1/WeightFormula", "TRIES + GODS",
         "ChestsStatic[1] Box", "Items[1].WeightFormula",
         "unknown name 'GODS' in \"TRIES + GODS\" (a formula may use TRIES and GOODS)"},
        {"formula naming no number", "/ChestsStatic/1/Items/1/WeightFormula", "NaN",
         "ChestsStatic[1] Box", "Items[1].WeightFormula", "unknown name 'NaN'"},
        {"formula dividing by zero", "/ChestsStatic/1/Items/1/WeightFormula", "1/0",
         "ChestsStatic[1] Box", "Items[1].WeightFormula",
         "\"1/0\" gives inf for TRIES 0 and GOODS 0; a weight must be a number"},
        {"formula of no real number", "/ChestsStatic/1/Items/1/WeightFormula", "sqrt(-1)",
         "ChestsStatic[1] Box", "Items[1].WeightFormula", "a weight must be a number"},
        {"formula infinite only after openings", "/ChestsStatic/1/Items/1/WeightFormula",
         "1 / (TRIES - 1)", "ChestsStatic[1] Box", "Items[1].WeightFormula",
         "for TRIES 1 and GOODS 0"},
        {"a huge value for a text", "/ResourcesStatic/0/Ident",
         nlohmann::json(std::vector<int>(100000, 1)), "ResourcesStatic[0]", "Ident",
         "expected a text, not an array of 100000 elements"},
        {"a long text where a number belongs", "/ChestsStatic/1/PeriodForCollect",
         std::string(100000, '9') + "x", "ChestsStatic[1] Box", "PeriodForCollect",
         "expected a number, not \"9999999999"},
        {"chest that contains itself",
         "/ChestsStatic/0/Items/0",
         {{"Type", "Chest"}, {"Ident", "Box"}},
         "ChestsStatic[1] Box",
         "Items[0].Ident",
         "chest contains itself through its constant rewards: Gift > Box > Gift"},
    };
    for (const BrokenCase& c : cases) {
        // All cases share the same checks, so a failure needs the name to tell which row it came
        // from.
        SCOPED_TRACE(c.name);
        // A new document and a new catalogue for each case, so that no change carries over into
        // the next one.
        nlohmann::json document = hexfall::test::MinimalCatalogue();
        Apply(document, c);
        StaticDataContainer catalogue;
        try {
            // No file of this name is opened: Load gets the parsed document, and the name is there
            // for its errors to quote.
            catalogue.Load(document, "Broken.json");
            ADD_FAILURE() << "loaded";
        } catch (const engine::AssetError& e) {
            EXPECT_EQ(e.file, "Broken.json");
            EXPECT_EQ(e.objectPath, c.record);
            EXPECT_EQ(e.field, c.field);
            // The actual text is printed on a mismatch. Two cases hold 100000 elements or
            // characters, so the length check below fails if a message ever quotes a wrong value
            // in full.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // A message is a line a designer reads, whatever the wrong value holds.
            EXPECT_LT(std::string(e.what()).size(), 300u);
        }
    }
}

// Changes that look like those in the table of broken documents but are allowed, all made to one
// document and loaded together.
TEST(StaticDataContainer, WhatTheLoaderAccepts) {
    nlohmann::json document = hexfall::test::MinimalCatalogue();
    // A store token names no catalogue record; a random self-reference can end; "//" is a note.
    document["ChestsStatic"][2]["Price"][0]["Ident"] = "anything at all";
    // Gift may hold itself here because the weight "1" makes the entry a random reward. The check
    // for chests that contain themselves follows constant rewards only.
    document["ChestsStatic"][0]["Items"].push_back(
        {{"Type", "Chest"}, {"Ident", "Gift"}, {"WeightFormula", "1"}});
    // An unknown field is normally refused; the key "//" is the exception, both at the top level
    // and inside a record.
    document["//"] = "a note for designers";
    document["ChestsStatic"][1]["//"] = "a note on one record";
    // These two sections may be present with no fields in them, whereas an equally empty
    // GameParams is refused as unknown.
    document["RateUsParams"] = nlohmann::json::object();
    document["AnalyticsParams"] = nlohmann::json::object();
    StaticDataContainer catalogue;
    EXPECT_NO_THROW(catalogue.Load(document, "StaticData.json"));
}

}  // namespace
