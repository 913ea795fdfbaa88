/*
 * Loads the game's part of the catalogue from its record file and answers lookups of levels and
 * areas by running index. Read runs the framework's part first and then each section in dependency
 * order, because later sections hold plain pointers to records that earlier ones own. Each section
 * checks its data as it goes, so the lookups and the match code can index the lists by level,
 * floor, player count or place. After loading, OnAfterDeserialize puts a skin schedule in force.
 * GetLevelConfig then assembles a level for a given number of players without touching the loaded
 * records.
 */
#include "game/economy/game_static_data_container.hpp"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string_view>

#include "engine/core/asset_error.hpp"

namespace vinto::game {
namespace {

using core::Data::Static::RecordReader;
using Level::CellColor;

// The spellings accepted in a floor colour's "CellColor" field. A colour added to the enum can be
// used in the data only once it has a row here.
constexpr std::pair<std::string_view, CellColor> kCellColors[] = {
    {"Yellow", CellColor::Yellow}, {"Violet", CellColor::Violet}, {"Blue", CellColor::Blue},
    {"Green", CellColor::Green},   {"Red", CellColor::Red},
};

constexpr std::string_view kResource = "resource";
constexpr std::string_view kChest = "chest";
constexpr std::string_view kFloorForm = "floor form";
constexpr std::string_view kFloorColor = "floor colour";

// The start platform kept as authored: a level's own floor 0 is laid out for this many players.
constexpr int kAuthoredStartPlayers = 20;

// The resource categories the game sorts by; a misspelt one would silently drop a skin from the
// shop or the currency from the counters.
constexpr std::string_view kResourceTypes[] = {"Currency", "Skin", "TextSkin", "AdsDisabler"};

// Further grants of the place reward after the result window's video; one opening each.
constexpr int kMaxExtraRatingRewards = 100;

// A count or a number of attempts or seconds: read, and refused when negative (a negative count
// of rows or steps would make the loops that use it run wild or not at all).
void ReadCount(RecordReader& record, const char* field, int& out) {
    // The check looks at whatever `out` holds after the read. Zero passes, so a field that must
    // not be zero needs its own check, as ProgressStepsCount has.
    record.Read(field, out);
    if (out < 0)
        record.Fail(field, "must not be negative, not " + std::to_string(out));
}

}  // namespace

// The result is a new object, but its floor and colour lists hold pointers to records the
// catalogue owns, so it must not be used after the catalogue is gone.
Data::LevelConfig GameStaticDataContainer::GetLevelConfig(int level, int playersCount) const {
    if (LevelConfigs.empty())
        throw std::out_of_range("GetLevelConfig: there are no levels");
    // Levels repeat by remainder: with 3 levels, level 7 gives 7 % 3 = 1, the second one. The cast
    // is why `level` must not be negative, as it would become a huge unsigned number and pick an
    // unrelated entry.
    const Data::LevelConfig& source =
        *LevelConfigs[static_cast<std::size_t>(level) % LevelConfigs.size()];
    // The copy is made field by field and leaves out Ident. A field added to LevelConfig reaches
    // the match only if it is copied here too.
    Data::LevelConfig config;
    config.FormConfigs = source.FormConfigs;
    // For 5 players the platform is entry 4. With 19 platforms, 21 players would need entry 20 and
    // the call throws, while 20 players skip the list altogether.
    if (playersCount != kAuthoredStartPlayers && playersCount >= 1) {
        const auto index = static_cast<std::size_t>(playersCount - 1);
        if (index >= StartFloorFormConfigs.size())
            throw std::out_of_range("GetLevelConfig: no start platform for " +
                                    std::to_string(playersCount) + " players");
        // Swaps a pointer in the copied list, so the authored level keeps its own first floor.
        // ReadLevels refuses a level without floors, so entry 0 exists for loaded levels.
        config.FormConfigs.at(0) = StartFloorFormConfigs[index];
    }
    // The swap above keeps the number of floors, so the colours still match the floors index by
    // index, and the new start platform takes the colour authored for floor 0.
    config.ColorConfigs = source.ColorConfigs;
    config.DisplayName = source.DisplayName;
    return config;
}

const Data::AreaConfig& GameStaticDataContainer::GetAreaConfig(int progress) const {
    if (AreaConfigs.empty())
        throw std::out_of_range("GetAreaConfig: there are no areas");
    // Same cycle as the levels: with 4 areas, progress 9 gives area 1. The reference points into
    // the catalogue's own record.
    return *AreaConfigs[static_cast<std::size_t>(progress) % AreaConfigs.size()];
}

void GameStaticDataContainer::OnAfterDeserialize() {
    StaticDataContainer::OnAfterDeserialize();
    // Copies the list, so later changes to the current schedule leave the defaults intact. It also
    // overwrites any schedule already in force, so a remote one has to be applied after this hook.
    GameParams.CurrentSkinsFilterByAttemptsCount =
        GameParams.DefaultSkinsFilterByAttemptsCountAndroid;
}

// The order matters. The framework part must come first because the type check, the shop and the
// game parameters use its resources and chests. Floors must precede levels, which refer to them,
// and also the game parameters, which compare the bot counts with the start platforms.
void GameStaticDataContainer::Read(RecordReader& root) {
    StaticDataContainer::Read(root);
    CheckResourceTypes(root.File());
    ReadFloors(root);
    ReadLevels(root);
    ReadAreas(root);
    ReadShop(root);
    ReadGameParams(root);
}

void GameStaticDataContainer::ReadFloors(RecordReader& root) {
    ReadRecords(root, "FloorFormConfigs", FloorFormConfigs,
                [](RecordReader& record, Data::FloorFormConfig& form) {
                    record.Require("Positions", form.Positions);
                    if (form.Positions.empty())
                        record.Fail("Positions", "a floor needs tiles");
                });
    ReadRecords(root, "FloorColorConfigs", FloorColorConfigs,
                [](RecordReader& record, Data::FloorColorConfig& color) {
                    record.RequireEnum<CellColor>("CellColor", color.CellColor, kCellColors);
                });
    // Read after the layouts because it points into them. The position in this list is the player
    // count minus one, so inserting or removing an entry in the middle shifts the platform of
    // every larger match.
    StartFloorFormConfigs = root.RefList("StartFloorFormConfigs", FloorFormConfigs, kFloorForm);
    if (StartFloorFormConfigs.empty())
        root.Fail("StartFloorFormConfigs", "needs at least one start platform");
}

// Runs over records that are already loaded, with no reader for the single entry at hand, so it
// takes the file name and builds the error location itself. The comparison is exact, including
// case, and the first unknown type ends the load.
void GameStaticDataContainer::CheckResourceTypes(const std::string& file) const {
    std::string known;
    for (const std::string_view type : kResourceTypes)
        known += (known.empty() ? "" : ", ") + std::string(type);
    for (std::size_t i = 0; i < ResourcesStatic.size(); ++i) {
        const auto& resource = *ResourcesStatic[i];
        if (std::find(std::begin(kResourceTypes), std::end(kResourceTypes), resource.Type) ==
            std::end(kResourceTypes))
            throw engine::AssetError(
                file, RecordReader::Indexed("ResourcesStatic", i) + " " + resource.Ident, "Type",
                "unknown resource type '" + resource.Type + "', expected one of " + known);
    }
}

void GameStaticDataContainer::CheckStartPlatforms(RecordReader& params) const {
    // Every match the bot counts can make (the bots and the player) needs its start platform;
    // twenty players start on each level's own first floor.
    const std::vector<int>& bots = GameParams.BotsCount;
    for (std::size_t i = 0; i < bots.size(); ++i) {
        // With 18 bots there are 19 players, so the list needs 19 entries; with 19 bots there are
        // 20 players and nothing is required. With 20 bots entry 20 is used, so the list needs 21
        // entries, including one in the twentieth place that GetLevelConfig never picks.
        const int players = bots[i] + 1;
        if (players != kAuthoredStartPlayers &&
            static_cast<std::size_t>(players) > StartFloorFormConfigs.size())
            params.Fail(RecordReader::Indexed("BotsCount", i),
                        std::to_string(bots[i]) +
                            " bots and the player need a start platform for " +
                            std::to_string(players) +
                            " players; StartFloorFormConfigs has platforms for up to " +
                            std::to_string(StartFloorFormConfigs.size()));
    }
}

void GameStaticDataContainer::ReadLevels(RecordReader& root) {
    ReadRecords(
        root, "LevelConfigs", LevelConfigs, [this](RecordReader& record, Data::LevelConfig& level) {
            level.FormConfigs = record.RefList("FormConfigs", FloorFormConfigs, kFloorForm);
            level.ColorConfigs = record.RefList("ColorConfigs", FloorColorConfigs, kFloorColor);
            record.Read("DisplayName", level.DisplayName);
            // GetLevelConfig copies DisplayName but not Ident, so this fallback is how the
            // identifier of an unnamed level reaches the match.
            if (level.DisplayName.empty())
                level.DisplayName = level.Ident;
            // GetLevelConfig replaces floor 0 and Summary takes a floor count of zero to mean
            // "none seen yet"; both rely on this check. Surplus colours are accepted below: 5
            // floors with 7 colours pass, 5 floors with 4 do not.
            if (level.FormConfigs.empty())
                record.Fail("FormConfigs", "a level needs floors");
            // Each floor is coloured by the entry of its own index.
            if (level.ColorConfigs.size() < level.FormConfigs.size())
                record.Fail("ColorConfigs", "needs a colour for each of the level's " +
                                                std::to_string(level.FormConfigs.size()) +
                                                " floors, has " +
                                                std::to_string(level.ColorConfigs.size()));
        });
    if (LevelConfigs.empty())
        root.Fail("LevelConfigs", "needs at least one level");
}

void GameStaticDataContainer::ReadAreas(RecordReader& root) {
    ReadRecords(root, "AreaConfigs", AreaConfigs,
                [this](RecordReader& record, Data::AreaConfig& area) {
                    std::string decor;
                    record.Read("DecorTemplate", decor);
                    // Decor is optional, and an area without it keeps its default DecorTemplate. A
                    // named template is loaded right here, so it needs the resources to be
                    // present, whereas the water material is kept as a name and can go unchecked
                    // without them.
                    if (!decor.empty()) {
                        engine::Resources* resources = GetResources();
                        if (!resources || !resources->Exists(decor))
                            record.Fail("DecorTemplate", "no template '" + decor + "'");
                        area.DecorTemplate = resources->LoadTemplate(decor);
                    }
                    record.Require("WaterMaterial", area.WaterMaterial);
                    // Materials are checked where the catalogue knows its resources (always in the
                    // game).
                    if (engine::Resources* resources = GetResources();
                        resources && !resources->Exists(area.WaterMaterial))
                        record.Fail("WaterMaterial", "no material '" + area.WaterMaterial + "'");
                });
    if (AreaConfigs.empty())
        root.Fail("AreaConfigs", "needs at least one area");
}

// The shop is a single member and not an entry of a record list, so its identifier, type and
// catalogue link are set by hand before the references are read.
void GameStaticDataContainer::ReadShop(RecordReader& root) {
    RecordReader record = root.RequireObject("ShopData");
    record.Require("Ident", ShopData.Ident);
    record.Require("Type", ShopData.Type);
    ShopData.SetCatalogue(this);
    ShopData.PlayerSkins = record.RefList("PlayerSkins", ResourcesStatic, kResource);
    // The final argument lets the chest be none, a case GetPrice answers with -1. FreeMoneyChest
    // below is read without it.
    ShopData.PlayerSkinUnlockRandomChest =
        record.RequireRef("PlayerSkinUnlockRandomChest", ChestsStatic, kChest, true);
    ShopData.PlayerTextSkins = record.RefList("PlayerTextSkins", ResourcesStatic, kResource);
    ShopData.PlayerTextSkinUnlockRandomChest =
        record.RequireRef("PlayerTextSkinUnlockRandomChest", ChestsStatic, kChest, true);
    ShopData.FreeMoneyChest = record.RequireRef("FreeMoneyChest", ChestsStatic, kChest);
    record.Read("IsEnabled", ShopData.IsEnabled);
    record.Done();
}

// Values go straight into GameParams, whose initialisers are the defaults. BotsCount is read and
// checked first because the start platforms and the place rewards are both measured against it.
void GameStaticDataContainer::ReadGameParams(RecordReader& root) {
    RecordReader record = root.RequireObject("GameParams");
    GameParamsStaticData& params = GameParams;
    record.Read("BotsCount", params.BotsCount);
    // Must come before the maximum is taken further down, since an empty list has no largest
    // element to read, and MaxBotsCount needs a last entry as well.
    if (params.BotsCount.empty())
        record.Fail("BotsCount", "needs at least one entry");
    // Also protects the sums of bots plus player: with no negative count, each match has at least
    // one player before the value is cast to an unsigned size.
    if (std::any_of(params.BotsCount.begin(), params.BotsCount.end(), [](int n) { return n < 0; }))
        record.Fail("BotsCount", "bot counts must not be negative");
    CheckStartPlatforms(record);
    ReadCount(record, "MinAttemptsCountToStartUpdateBotDifficultCount",
              params.MinAttemptsCountToStartUpdateBotDifficultCount);
    record.Read("BotDifficultCount", params.BotDifficultCount);
    // The counters are looked up by difficulty, hence exactly three. Negative values are accepted
    // here, unlike in ReadCount, because a negative counter is one that UpdateBotDifficultCount
    // never moves; the default for Easy is -1.
    if (params.BotDifficultCount.size() != 3)
        record.Fail("BotDifficultCount", "needs one counter per difficulty (Easy, Normal, Hard)");
    ReadCount(record, "BotCountOnWin", params.BotCountOnWin);
    ReadCount(record, "BotCountOnLose", params.BotCountOnLose);
    ReadCount(record, "RatingSize", params.RatingSize);
    params.RatingRewards = record.RefList("RatingRewards", ChestsStatic, kChest, true);
    // The player's place indexes the rewards: every place a match can have needs its chest.
    const int mostBots = *std::max_element(params.BotsCount.begin(), params.BotsCount.end());
    // Uses the largest entry, which need not be the last: bot counts of 5, 20 and 10 give 20 + 1 =
    // 21 places, so 21 reward chests are needed. Extra chests are allowed.
    const std::size_t places = static_cast<std::size_t>(mostBots) + 1;
    if (params.RatingRewards.size() < places)
        record.Fail("RatingRewards", "needs a reward chest for each of the " +
                                         std::to_string(places) + " places (" +
                                         std::to_string(mostBots) + " bots and the player), has " +
                                         std::to_string(params.RatingRewards.size()));
    ReadCount(record, "ExtraRatingRewardCount", params.ExtraRatingRewardCount);
    // Each further grant opens the place's chest once more.
    if (params.ExtraRatingRewardCount > kMaxExtraRatingRewards)
        record.Fail("ExtraRatingRewardCount", "at most " + std::to_string(kMaxExtraRatingRewards) +
                                                  ", not " +
                                                  std::to_string(params.ExtraRatingRewardCount));
    ReadCount(record, "MinAttemptsCountToShowAds", params.MinAttemptsCountToShowAds);
    ReadCount(record, "InterstialFirstSessionDelay", params.InterstialFirstSessionDelay);
    ReadCount(record, "MinAttemptsCountToShowRateUs", params.MinAttemptsCountToShowRateUs);
    ReadCount(record, "RateUsDelay", params.RateUsDelay);
    params.BaseSkin = record.RequireRef("BaseSkin", ResourcesStatic, kResource);
    params.BaseTextSkin = record.RequireRef("BaseTextSkin", ResourcesStatic, kResource);
    record.Read("ProgressStepsCount", params.ProgressStepsCount);
    // Attempts are divided by this number to get the player's progress, so zero is refused as well
    // as negative values.
    if (params.ProgressStepsCount < 1)
        record.Fail("ProgressStepsCount", "must be at least 1");
    ReadCount(record, "MinAttemptsCountToStartShowPunchBooster",
              params.MinAttemptsCountToStartShowPunchBooster);
    ReadCount(record, "MinAttemptsCountToStartShowJumpBooster",
              params.MinAttemptsCountToStartShowJumpBooster);
    ReadCount(record, "MinAttemptsCountToShowOffer", params.MinAttemptsCountToShowOffer);
    params.OfferChest = record.RequireRef("OfferChest", ChestsStatic, kChest);

    // Appends one filter per array element, keeping the authored order. The reference from
    // emplace_back is valid only until the next one is added, so each entry is completed within
    // its own pass.
    auto readSchedule = [&](const char* field, std::vector<SkinFilterByAttemptsCount>& out) {
        const nlohmann::json& array = record.ReadArray(field);
        for (std::size_t i = 0; i < array.size(); ++i) {
            RecordReader entry = record.Element(field, array, i);
            SkinFilterByAttemptsCount& filter = out.emplace_back();
            filter.SkinResourceStaticData =
                entry.RequireRef("SkinResourceStaticData", ResourcesStatic, kResource);
            entry.Require("AttemptsCount", filter.AttemptsCount);
            entry.Done();
        }
    };
    readSchedule("DefaultSkinsFilterByAttemptsCountAndroid",
                 params.DefaultSkinsFilterByAttemptsCountAndroid);
    // Read and checked just like the Android list, although OnAfterDeserialize puts only the
    // Android one in force.
    readSchedule("DefaultSkinsFilterByAttemptsCountIos",
                 params.DefaultSkinsFilterByAttemptsCountIos);
    record.Done();
}

std::string GameStaticDataContainer::Summary() const {
    std::size_t fewestFloors = 0, mostFloors = 0, tiles = 0;
    for (const auto& level : LevelConfigs) {
        const std::size_t floors = level->FormConfigs.size();
        // Zero stands for "no level seen yet". Levels of 5, 3 and 8 floors take the minimum
        // through 5, 3, 3 and the maximum through 5, 5, 8, giving "3-8"; without levels the text
        // says "0-0".
        fewestFloors = fewestFloors == 0 ? floors : std::min(fewestFloors, floors);
        mostFloors = std::max(mostFloors, floors);
        // Counts tiles per use: a layout shared by two levels is added twice. The authored first
        // floors are counted, not the start platforms that may replace them.
        for (const auto* form : level->FormConfigs)
            tiles += form->Positions.size();
    }
    std::string text = StaticDataContainer::Summary() + ", " + std::to_string(LevelConfigs.size()) +
                       " levels of " + std::to_string(fewestFloors) + "-" +
                       std::to_string(mostFloors) + " floors (" + std::to_string(tiles) +
                       " tiles), " + std::to_string(StartFloorFormConfigs.size()) +
                       " start platforms, " + std::to_string(AreaConfigs.size()) +
                       " areas, shop of " + std::to_string(ShopData.PlayerSkins.size()) +
                       " skins and " + std::to_string(ShopData.PlayerTextSkins.size()) +
                       " text skins, " + std::to_string(GameParams.RatingRewards.size()) +
                       " place rewards";
    return text;
}

}  // namespace vinto::game
