/*
 * Loads small JSON catalogues into GameStaticDataContainer and checks what comes out: identifiers
 * resolved into pointers between records, defaults for parameters left out, and lookups by level,
 * area and number of players. The fixture loads the minimal catalogue before each of its tests,
 * and the other tests build their own container because they change the document or need an empty
 * one. Load works on a document already in memory, while LoadResource reads it through
 * engine::Resources from a folder. The last test breaks one value at a time and expects an
 * AssetError that names the file, the record and the field.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/asset_error.hpp"
#include "engine/core/template.hpp"
#include "game/economy/game_static_data_container.hpp"
#include "tests/support/static_data_documents.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using vinto::game::GameStaticDataContainer;
using vinto::game::Data::FloorFormConfig;
using vinto::game::Level::CellColor;

// GoogleTest builds a new fixture for each test, so a test may change the catalogue, as the
// schedule test does, without affecting the next.
class GameStaticData : public ::testing::Test {
  protected:
    void SetUp() override {
        catalogue.Load(hexfall::test::MinimalGameCatalogue(), "StaticData.json");
    }

    // Searches the loaded forms by Ident and returns the catalogue's own record, so comparing
    // pointers shows that a reference leads to that very record and not to an equal copy. A
    // mistyped name gives nullptr, which would equal a reference left unresolved.
    const FloorFormConfig* Form(const char* ident) const {
        for (const auto& form : catalogue.FloorFormConfigs)
            if (form->Ident == ident)
                return form.get();
        return nullptr;
    }

    // Owns the forms that Form hands out as plain pointers, so those are valid only as long as
    // this container and its list are.
    GameStaticDataContainer catalogue;
};

TEST_F(GameStaticData, LoadResolvesTheGameRecords) {
    // An assertion that ends the test, because the next line indexes the second level.
    ASSERT_EQ(catalogue.LevelConfigs.size(), 2u);
    const auto& two = *catalogue.LevelConfigs[1];
    EXPECT_EQ(two.Ident, "Two");
    // A form may be named several times in one level: "Big" appears three times and gives the same
    // pointer each time.
    EXPECT_EQ(two.FormConfigs, (std::vector<const FloorFormConfig*>{Form("Small"), Form("Big"),
                                                                    Form("Big"), Form("Big")}));
    ASSERT_EQ(two.ColorConfigs.size(), 4u);
    EXPECT_EQ(two.ColorConfigs[0]->CellColor, CellColor::Blue);
    EXPECT_EQ(two.ColorConfigs[1]->CellColor, CellColor::Red);
    // Authored positions are kept as written; the floor rounds them.
    EXPECT_EQ(Form("Small")->Positions[2], engine::Vec2(2.5f, -0.5f));
    // The list is indexed by the number of players minus one, so 21 entries cover one player up to
    // 20 bots and the player.
    ASSERT_EQ(catalogue.StartFloorFormConfigs.size(), 21u);
    EXPECT_EQ(std::vector(catalogue.StartFloorFormConfigs.begin(),
                          catalogue.StartFloorFormConfigs.begin() + 4),
              (std::vector<const FloorFormConfig*>{Form("Single"), Form("Small"), Form("Small"),
                                                   Form("Big")}));

    // The material is kept as its path. Load is given no resource folder here and accepts it; the
    // check that the material exists shows in the LoadResource test below.
    EXPECT_EQ(catalogue.AreaConfigs[0]->WaterMaterial, "Materials/Water/Sea");
    // Decor is optional: an area can load with a null template, so users of the record have to
    // test for it.
    EXPECT_EQ(catalogue.AreaConfigs[1]->DecorTemplate, nullptr);

    const auto& shop = catalogue.ShopData;
    EXPECT_EQ(shop.PlayerSkins, std::vector{catalogue.GetResourceByIdent("Hat")});
    EXPECT_EQ(shop.PlayerSkinUnlockRandomChest, catalogue.GetChestByIdent("Box"));
    // The chest for text skins may be null, unlike FreeMoneyChest, whose absence fails the load.
    EXPECT_EQ(shop.PlayerTextSkinUnlockRandomChest, nullptr);
    EXPECT_EQ(shop.FreeMoneyChest, catalogue.GetChestByIdent("Gift"));
    EXPECT_TRUE(shop.IsEnabled);
    EXPECT_EQ(shop.NameKey(), "Shop.Shop.Name");

    const auto& params = catalogue.GameParams;
    EXPECT_EQ(params.BaseSkin, catalogue.GetResourceByIdent("Hat"));
    EXPECT_EQ(params.OfferChest, catalogue.GetChestByIdent("Store"));
    EXPECT_EQ(params.RatingRewards.size(), 21u);
    // Unauthored parameters keep their defaults.
    EXPECT_EQ(params.BotsCount, std::vector<int>{20});
    // One counter per difficulty, three in all; a shorter list is rejected. Negative values are
    // allowed here, unlike in BotsCount.
    EXPECT_EQ(params.BotDifficultCount, (std::vector<int>{-1, 0, 0}));
    EXPECT_EQ(params.RateUsDelay, 86400);
    EXPECT_EQ(params.ProgressStepsCount, 10);
    EXPECT_EQ(params.MinAttemptsCountToShowOffer, 6);
}

// Load fills the current schedule from the default one. The two lists are separate, but their
// entries point to the same skin records.
TEST_F(GameStaticData, AfterLoadTheDefaultScheduleIsInForceAsACopy) {
    auto& params = catalogue.GameParams;
    ASSERT_EQ(params.CurrentSkinsFilterByAttemptsCount.size(), 1u);
    EXPECT_EQ(params.CurrentSkinsFilterByAttemptsCount[0].SkinResourceStaticData,
              catalogue.GetResourceByIdent("Hat"));
    EXPECT_EQ(params.CurrentSkinsFilterByAttemptsCount[0].AttemptsCount, 5);
    // Emptying the current list must leave the default at one entry; if both shared storage, the
    // next check would see zero.
    params.CurrentSkinsFilterByAttemptsCount.clear();
    EXPECT_EQ(params.DefaultSkinsFilterByAttemptsCountAndroid.size(), 1u);
}

// GetLevelConfig takes the level index modulo the number of levels, 7 % 2 = 1, and builds a new
// record in which the first floor may be swapped for the start platform that fits the number of
// players.
TEST_F(GameStaticData, LevelsRepeatAndTheStartPlatformFollowsThePlayers) {
    const auto& authored = catalogue.LevelConfigs[1]->FormConfigs;
    // Level index 7 with two levels is the second one.
    const auto full = catalogue.GetLevelConfig(7, 20);
    // Twenty players are the case the levels are authored for, so the first floor is not swapped.
    EXPECT_EQ(full.FormConfigs, authored);
    EXPECT_EQ(full.ColorConfigs, catalogue.LevelConfigs[1]->ColorConfigs);
    EXPECT_TRUE(full.Ident.empty());  // a new record, not the authored one

    const auto few = catalogue.GetLevelConfig(1, 2);
    ASSERT_EQ(few.FormConfigs.size(), authored.size());
    // Two players take entry 2 - 1 = 1 of the start platforms.
    EXPECT_EQ(few.FormConfigs[0], catalogue.StartFloorFormConfigs[1]);
    // Only the first floor depends on the players; the rest must match the authored level one by
    // one.
    EXPECT_TRUE(
        std::equal(few.FormConfigs.begin() + 1, few.FormConfigs.end(), authored.begin() + 1));
    // The swap happens in the returned copy. Writing it into the catalogue would leave the wrong
    // platform for later calls with other player counts.
    EXPECT_EQ(authored[0], Form("Small"));  // the authored level is unchanged

    EXPECT_EQ(catalogue.GetLevelConfig(0, 1).FormConfigs[0], Form("Single"));
    EXPECT_EQ(catalogue.GetLevelConfig(0, 0).FormConfigs[0],
              Form("Big"));  // no players: as authored
    // 21 players are the most the list can serve, with index 20 of 21 entries. One more would need
    // index 21 and throws instead of falling back to the authored floor.
    EXPECT_EQ(catalogue.GetLevelConfig(0, 21).FormConfigs[0], Form("Big"));
    EXPECT_THROW((void)catalogue.GetLevelConfig(0, 22), std::out_of_range);
}

// A bot count of n means n + 1 players and so needs n + 1 start platforms. Load checks this for
// the whole BotsCount list, so that a gap shows up at loading and not when a level starts.
TEST(GameStaticDataLoad, EveryBotCountNeedsItsStartPlatformExceptTwentyPlayers) {
    nlohmann::json document = hexfall::test::MinimalGameCatalogue();
    // Three platforms serve up to three players. Counts 0 and 2 give one and three players and
    // fit; 19 gives twenty, which needs no platform.
    document["StartFloorFormConfigs"] = {"Single", "Small", "Small"};
    document["GameParams"]["BotsCount"] = {0, 2, 19};  // twenty players use the level's own
    GameStaticDataContainer catalogue;
    EXPECT_NO_THROW(catalogue.Load(document, "StaticData.json"));
    // Three bots and the player make four, one more than the platforms. Nothing else in the
    // document changes, so the error must come from this list.
    document["GameParams"]["BotsCount"] = {0, 3};
    GameStaticDataContainer tooMany;
    EXPECT_THROW(tooMany.Load(document, "StaticData.json"), engine::AssetError);
}

// The index wraps like that of levels, 5 % 2 = 1. Addresses are compared because GetAreaConfig
// returns a reference to the catalogue's record, where GetLevelConfig returns a new one.
TEST_F(GameStaticData, AreasRepeatWithProgress) {
    EXPECT_EQ(&catalogue.GetAreaConfig(5), catalogue.AreaConfigs[1].get());
    EXPECT_EQ(&catalogue.GetAreaConfig(0), catalogue.AreaConfigs[0].get());
}

// Nothing is loaded here, so both lists are empty. The size has to be checked before wrapping the
// index, since a remainder by zero is undefined in C++.
TEST(GameStaticDataLookups, EmptyListsAreOutOfRange) {
    GameStaticDataContainer empty;
    EXPECT_THROW((void)empty.GetLevelConfig(0, 20), std::out_of_range);
    EXPECT_THROW((void)empty.GetAreaConfig(0), std::out_of_range);
}

TEST(GameStaticDataLoad, AreaTemplatesAndMaterialsMustExistAmongTheResources) {
    hexfall::test::TempDir dir;
    const auto resources = dir.Path() / "Resources";
    std::filesystem::create_directories(resources / "Prefabs" / "Decor");
    std::filesystem::create_directories(resources / "Materials" / "Water");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before Resources reads them.
    std::ofstream(resources / "Prefabs" / "Decor" / "Palms.json") << R"({"name": "Palms"})";
    std::ofstream(resources / "Materials" / "Water" / "Sea.json") << R"({"color": "#2080c0"})";
    std::ofstream(resources / "Materials" / "Water" / "Lake.json") << R"({"color": "#208060"})";
    nlohmann::json document = hexfall::test::MinimalGameCatalogue();
    // The change goes into the document before it is written out below; the loader sees only the
    // file.
    document["AreaConfigs"][0]["DecorTemplate"] = "Prefabs/Decor/Palms";
    std::ofstream(resources / "StaticData.json") << document.dump();

    // Resources takes the parent of the "Resources" folder, and assets are named relative to that
    // folder without ".json".
    engine::Resources assets(dir.Path());
    auto catalogue =
        GameStaticDataContainer::LoadResource<GameStaticDataContainer>(assets, "StaticData");
    ASSERT_NE(catalogue->AreaConfigs[0]->DecorTemplate, nullptr);
    EXPECT_EQ(catalogue->AreaConfigs[0]->DecorTemplate->root["name"], "Palms");

    std::filesystem::remove(resources / "Materials" / "Water" / "Lake.json");
    // A second Resources object starts without anything the first one loaded, so the removed file
    // cannot be served from memory.
    engine::Resources fresh(dir.Path());
    try {
        (void)GameStaticDataContainer::LoadResource<GameStaticDataContainer>(fresh, "StaticData");
        FAIL() << "loaded an area without its water";
    } catch (const engine::AssetError& e) {
        // A record inside a list is named by list, zero-based index and Ident, which lets a
        // designer find it even if the Ident itself is wrong.
        EXPECT_EQ(e.objectPath, "AreaConfigs[1] Lake");
        EXPECT_EQ(e.field, "WaterMaterial");
        EXPECT_NE(std::string(e.what()).find("no material 'Materials/Water/Lake'"),
                  std::string::npos);
    }
}

// One way to spoil the minimal catalogue and the error expected from it.
struct BrokenCase {
    const char* name;
    // JSON pointer to the value to change: "/LevelConfigs/0/FormConfigs/2" is the third floor of
    // the first level.
    const char* pointer;
    // Written at the pointer, or kRemove to delete the member. A braced list such as {5, -1}
    // becomes a JSON array.
    nlohmann::json value;
    // Empty when the fault lies outside the listed records, as in GameParams or ShopData; the
    // field then carries the whole path.
    const char* record;
    const char* field;
    // A part of the error text, not all of it.
    const char* message;
};

// The discarded type marks a removal because null cannot: one case writes a real null and expects
// a different error from that of a missing member.
const nlohmann::json kRemove = nlohmann::json::value_t::discarded;

TEST(GameStaticDataLoad, BrokenGameRecordsFailWithTheRecordAndTheField) {
    // Some rows also fix the order of checks. Renaming form "Single" to "Big" leaves the first
    // start platform pointing at nothing, yet the duplicate must be reported, so identifiers are
    // checked before references are resolved.
    const BrokenCase cases[] = {
        {"missing levels", "/LevelConfigs", kRemove, "", "LevelConfigs", "missing"},
        {"unknown floor form", "/LevelConfigs/0/FormConfigs/2", "Tiny", "LevelConfigs[0] One",
         "FormConfigs[2]", "no floor form with Ident 'Tiny'"},
        {"unknown floor colour", "/LevelConfigs/1/ColorConfigs/0", "Pink", "LevelConfigs[1] Two",
         "ColorConfigs[0]", "no floor colour with Ident 'Pink'"},
        {"unknown start platform", "/StartFloorFormConfigs/1", "Huge", "",
         "StartFloorFormConfigs[1]", "no floor form with Ident 'Huge'"},
        {"level without floors", "/LevelConfigs/0/FormConfigs", nlohmann::json::array(),
         "LevelConfigs[0] One", "FormConfigs", "a level needs floors"},
        {"colour by number", "/FloorColorConfigs/0/CellColor", 4, "FloorColorConfigs[0] Red",
         "CellColor", "expected one of Yellow, Violet, Blue, Green, Red"},
        {"position of one number",
         "/FloorFormConfigs/1/Positions/1",
         {1},
         "FloorFormConfigs[1] Small",
         "Positions[1]",
         "expected two numbers"},
        {"floor without tiles", "/FloorFormConfigs/2/Positions", nlohmann::json::array(),
         "FloorFormConfigs[2] Single", "Positions", "a floor needs tiles"},
        {"duplicate level", "/LevelConfigs/1/Ident", "One", "LevelConfigs[1] One", "Ident",
         "duplicate identifier 'One', already used by LevelConfigs[0]"},
        {"duplicate floor form", "/FloorFormConfigs/2/Ident", "Big", "FloorFormConfigs[2] Big",
         "Ident", "duplicate identifier 'Big'"},
        {"missing decor", "/AreaConfigs/1/DecorTemplate", "Prefabs/Decor/None",
         "AreaConfigs[1] Lake", "DecorTemplate", "no template 'Prefabs/Decor/None'"},
        {"missing water", "/AreaConfigs/0/WaterMaterial", kRemove, "AreaConfigs[0] Sea",
         "WaterMaterial", "missing"},
        {"shop without free money", "/ShopData/FreeMoneyChest", kRemove, "",
         "ShopData.FreeMoneyChest", "missing"},
        {"shop skin unknown", "/ShopData/PlayerSkins/0", "Cap", "", "ShopData.PlayerSkins[0]",
         "no resource with Ident 'Cap'"},
        {"null where a chest is needed", "/ShopData/FreeMoneyChest", nullptr, "",
         "ShopData.FreeMoneyChest", "expected the Ident of a chest"},
        {"no bots list", "/GameParams/BotsCount", nlohmann::json::array(), "",
         "GameParams.BotsCount", "needs at least one entry"},
        {"negative bots",
         "/GameParams/BotsCount",
         {5, -1},
         "",
         "GameParams.BotsCount",
         "must not be negative"},
        {"bot count of wrong type",
         "/GameParams/BotsCount",
         {5, "8"},
         "",
         "GameParams.BotsCount[1]",
         "expected a whole number"},
        {"zero progress step", "/GameParams/ProgressStepsCount", 0, "",
         "GameParams.ProgressStepsCount", "must be at least 1"},
        {"two difficulty counters",
         "/GameParams/BotDifficultCount",
         {-1, 0},
         "",
         "GameParams.BotDifficultCount",
         "one counter per difficulty"},
        {"missing base skin", "/GameParams/BaseSkin", kRemove, "", "GameParams.BaseSkin",
         "missing"},
        {"unknown scheduled skin",
         "/GameParams/DefaultSkinsFilterByAttemptsCountAndroid/0/SkinResourceStaticData", "Cap", "",
         "GameParams.DefaultSkinsFilterByAttemptsCountAndroid[0].SkinResourceStaticData",
         "no resource with Ident 'Cap'"},
        {"schedule is not designer data", "/GameParams/CurrentSkinsFilterByAttemptsCount",
         nlohmann::json::array(), "", "GameParams.CurrentSkinsFilterByAttemptsCount",
         "unknown field"},
        {"unknown reward", "/GameParams/RatingRewards/1", "Crate", "",
         "GameParams.RatingRewards[1]", "no chest with Ident 'Crate'"},
        {"unknown resource type", "/ResourcesStatic/1/Type", "skin", "ResourcesStatic[1] Hat",
         "Type", "unknown resource type 'skin', expected one of Currency, Skin, TextSkin"},
        {"no levels", "/LevelConfigs", nlohmann::json::array(), "", "LevelConfigs",
         "needs at least one level"},
        {"no start platforms", "/StartFloorFormConfigs", nlohmann::json::array(), "",
         "StartFloorFormConfigs", "needs at least one start platform"},
        {"no areas", "/AreaConfigs", nlohmann::json::array(), "", "AreaConfigs",
         "needs at least one area"},
        {"too few place rewards",
         "/GameParams/RatingRewards",
         {"Gift", "Gift"},
         "",
         "GameParams.RatingRewards",
         "needs a reward chest for each of the 21 places (20 bots and the player), has 2"},
        {"no place rewards", "/GameParams/RatingRewards", nlohmann::json::array(), "",
         "GameParams.RatingRewards", "needs a reward chest for each of the 21 places"},
        {"level without colours", "/LevelConfigs/0/ColorConfigs", nlohmann::json::array(),
         "LevelConfigs[0] One", "ColorConfigs",
         "needs a colour for each of the level's 3 floors, has 0"},
        {"negative rating size", "/GameParams/RatingSize", -1, "", "GameParams.RatingSize",
         "must not be negative, not -1"},
        {"negative win steps", "/GameParams/BotCountOnWin", -3, "", "GameParams.BotCountOnWin",
         "must not be negative"},
        {"negative loss steps", "/GameParams/BotCountOnLose", -1, "", "GameParams.BotCountOnLose",
         "must not be negative"},
        {"negative attempts for adaptive bots",
         "/GameParams/MinAttemptsCountToStartUpdateBotDifficultCount", -5, "",
         "GameParams.MinAttemptsCountToStartUpdateBotDifficultCount", "must not be negative"},
        {"negative attempts for the offer", "/GameParams/MinAttemptsCountToShowOffer", -1, "",
         "GameParams.MinAttemptsCountToShowOffer", "must not be negative"},
        {"negative rate-us delay", "/GameParams/RateUsDelay", -86400, "", "GameParams.RateUsDelay",
         "must not be negative"},
        {"a reward granted two billion times more", "/GameParams/ExtraRatingRewardCount",
         2147483647, "", "GameParams.ExtraRatingRewardCount", "at most 100, not 2147483647"},
        {"more bots than start platforms",
         "/GameParams/BotsCount",
         {19, 21},
         "",
         "GameParams.BotsCount[1]",
         "21 bots and the player need a start platform for 22 players; StartFloorFormConfigs "
         "has platforms for up to 21"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a new valid document, so that one case's damage cannot cause the
        // next one's error.
        nlohmann::json document = hexfall::test::MinimalGameCatalogue();
        const nlohmann::json::json_pointer pointer(c.pointer);
        // Removal goes through the parent and erases by key, which works only for members of
        // objects, not for array elements. The other branch overwrites the value or adds it if
        // absent, as the case with the unknown field needs.
        if (c.value.is_discarded())
            document[pointer.parent_pointer()].erase(pointer.back());
        else
            document[pointer] = c.value;
        GameStaticDataContainer catalogue;
        try {
            catalogue.Load(document, "Broken.json");
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const engine::AssetError& e) {
            EXPECT_EQ(e.file, "Broken.json");
            EXPECT_EQ(e.objectPath, c.record);
            EXPECT_EQ(e.field, c.field);
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
