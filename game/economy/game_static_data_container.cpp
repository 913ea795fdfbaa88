/*
 * Loads the game's part of the static catalogue and hands out levels and areas from it. Read takes
 * the sections in dependency order, so that references find the lists they point into already
 * filled: floors before levels, for instance. Data that breaks a rule is reported through the
 * record reader's Fail with the field's name, which lets the getters and other users rely on those
 * rules afterwards. The getters wrap their index around the list, so progress may run past the
 * last level or area.
 */
#include "game/economy/game_static_data_container.hpp"

#include <algorithm>
#include <stdexcept>

namespace vinto::game {
namespace {

using core::Data::Static::RecordReader;
using Level::CellColor;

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

}  // namespace

Data::LevelConfig GameStaticDataContainer::GetLevelConfig(int level, int playersCount) const {
    // An empty list has to be refused before the modulo below, which would divide by zero.
    if (LevelConfigs.empty())
        throw std::out_of_range("GetLevelConfig: there are no levels");
    // Levels repeat from the start once the list is used up: with 10 levels, level 23 takes entry
    // 3.
    const Data::LevelConfig& source =
        *LevelConfigs[static_cast<std::size_t>(level) % LevelConfigs.size()];
    // A new config takes over the forms, colours and display name, not Ident. Working on this copy
    // lets floor 0 be exchanged below while the catalogue's level stays as loaded.
    Data::LevelConfig config;
    config.FormConfigs = source.FormConfigs;
    // 20 players keep the level's own floor 0, and so does a count below 1. Any other count swaps
    // in the platform at count minus one, so 8 players get entry 7; a count beyond the list
    // throws.
    if (playersCount != kAuthoredStartPlayers && playersCount >= 1) {
        const auto index = static_cast<std::size_t>(playersCount - 1);
        if (index >= StartFloorFormConfigs.size())
            throw std::out_of_range("GetLevelConfig: no start platform for " +
                                    std::to_string(playersCount) + " players");
        // at(0) relies on the level having a floor, which ReadLevels enforces.
        config.FormConfigs.at(0) = StartFloorFormConfigs[index];
    }
    config.ColorConfigs = source.ColorConfigs;
    config.DisplayName = source.DisplayName;
    return config;
}

const Data::AreaConfig& GameStaticDataContainer::GetAreaConfig(int progress) const {
    if (AreaConfigs.empty())
        throw std::out_of_range("GetAreaConfig: there are no areas");
    // Wraps like the levels: with 4 areas, progress 9 gives area 1. The caller gets a reference
    // into the catalogue, not a copy.
    return *AreaConfigs[static_cast<std::size_t>(progress) % AreaConfigs.size()];
}

void GameStaticDataContainer::OnAfterDeserialize() {
    StaticDataContainer::OnAfterDeserialize();
    // The schedule in force starts as a copy, so replacing it later leaves the default list
    // intact.
    GameParams.CurrentSkinsFilterByAttemptsCount =
        GameParams.DefaultSkinsFilterByAttemptsCountAndroid;
}

void GameStaticDataContainer::Read(RecordReader& root) {
    // The framework part has to run first: the shop and the parameters refer to ResourcesStatic
    // and ChestsStatic, which none of the steps below fills.
    StaticDataContainer::Read(root);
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
    // Position carries meaning here: entry i is the platform for i + 1 players, so reordering the
    // list changes which one a match gets. Entry 19 is not picked by GetLevelConfig, which keeps
    // the authored floor for 20 players.
    StartFloorFormConfigs = root.RefList("StartFloorFormConfigs", FloorFormConfigs, kFloorForm);
}

void GameStaticDataContainer::ReadLevels(RecordReader& root) {
    ReadRecords(
        root, "LevelConfigs", LevelConfigs, [this](RecordReader& record, Data::LevelConfig& level) {
            level.FormConfigs = record.RefList("FormConfigs", FloorFormConfigs, kFloorForm);
            level.ColorConfigs = record.RefList("ColorConfigs", FloorColorConfigs, kFloorColor);
            record.Read("DisplayName", level.DisplayName);
            // A level without a display name shows its identifier instead, so the name is blank
            // only if both are.
            if (level.DisplayName.empty())
                level.DisplayName = level.Ident;
            // GetLevelConfig replaces floor 0 and Summary reads a floor count of 0 as "none seen
            // yet"; both need at least one floor per level.
            if (level.FormConfigs.empty())
                record.Fail("FormConfigs", "a level needs floors");
        });
}

void GameStaticDataContainer::ReadAreas(RecordReader& root) {
    ReadRecords(root, "AreaConfigs", AreaConfigs,
                [this](RecordReader& record, Data::AreaConfig& area) {
                    std::string decor;
                    record.Read("DecorTemplate", decor);
                    // The decor is optional, and an empty name skips the lookup. A named one needs
                    // the resources at hand: without them the record fails, because the template
                    // is loaded right here. The water material is only a stored name, so its check
                    // can be left out when there are no resources.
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
}

void GameStaticDataContainer::ReadShop(RecordReader& root) {
    RecordReader record = root.RequireObject("ShopData");
    record.Require("Ident", ShopData.Ident);
    record.Require("Type", ShopData.Type);
    ShopData.SetCatalogue(this);
    ShopData.PlayerSkins = record.RefList("PlayerSkins", ResourcesStatic, kResource);
    ShopData.PlayerSkinUnlockRandomChest =
        record.RequireRef("PlayerSkinUnlockRandomChest", ChestsStatic, kChest, true);
    ShopData.PlayerTextSkins = record.RefList("PlayerTextSkins", ResourcesStatic, kResource);
    ShopData.PlayerTextSkinUnlockRandomChest =
        record.RequireRef("PlayerTextSkinUnlockRandomChest", ChestsStatic, kChest, true);
    ShopData.FreeMoneyChest = record.RequireRef("FreeMoneyChest", ChestsStatic, kChest);
    record.Read("IsEnabled", ShopData.IsEnabled);
    record.Done();
}

void GameStaticDataContainer::ReadGameParams(RecordReader& root) {
    RecordReader record = root.RequireObject("GameParams");
    GameParamsStaticData& params = GameParams;
    record.Read("BotsCount", params.BotsCount);
    // MaxBotsCount calls back() on this list without a check of its own, so an empty list must be
    // stopped here.
    if (params.BotsCount.empty())
        record.Fail("BotsCount", "needs at least one entry");
    if (std::any_of(params.BotsCount.begin(), params.BotsCount.end(), [](int n) { return n < 0; }))
        record.Fail("BotsCount", "bot counts must not be negative");
    record.Read("MinAttemptsCountToStartUpdateBotDifficultCount",
                params.MinAttemptsCountToStartUpdateBotDifficultCount);
    record.Read("BotDifficultCount", params.BotDifficultCount);
    // GameDynamicDataContainer::Init copies this list whole into a player's record, so a wrong
    // length would end up in player data.
    if (params.BotDifficultCount.size() != 3)
        record.Fail("BotDifficultCount", "needs one counter per difficulty (Easy, Normal, Hard)");
    record.Read("BotCountOnWin", params.BotCountOnWin);
    record.Read("BotCountOnLose", params.BotCountOnLose);
    record.Read("RatingSize", params.RatingSize);
    params.RatingRewards = record.RefList("RatingRewards", ChestsStatic, kChest, true);
    record.Read("ExtraRatingRewardCount", params.ExtraRatingRewardCount);
    record.Read("MinAttemptsCountToShowAds", params.MinAttemptsCountToShowAds);
    record.Read("InterstialFirstSessionDelay", params.InterstialFirstSessionDelay);
    record.Read("MinAttemptsCountToShowRateUs", params.MinAttemptsCountToShowRateUs);
    record.Read("RateUsDelay", params.RateUsDelay);
    params.BaseSkin = record.RequireRef("BaseSkin", ResourcesStatic, kResource);
    params.BaseTextSkin = record.RequireRef("BaseTextSkin", ResourcesStatic, kResource);
    record.Read("ProgressStepsCount", params.ProgressStepsCount);
    // Keeps the promise that a progress step is never 0 attempts long, and refuses negative
    // lengths as well.
    if (params.ProgressStepsCount < 1)
        record.Fail("ProgressStepsCount", "must be at least 1");
    record.Read("MinAttemptsCountToStartShowPunchBooster",
                params.MinAttemptsCountToStartShowPunchBooster);
    record.Read("MinAttemptsCountToStartShowJumpBooster",
                params.MinAttemptsCountToStartShowJumpBooster);
    record.Read("MinAttemptsCountToShowOffer", params.MinAttemptsCountToShowOffer);
    params.OfferChest = record.RequireRef("OfferChest", ChestsStatic, kChest);

    // Shared by the two platform schedules. Entries are appended in file order, neither sorted by
    // AttemptsCount nor checked for repeats, so the order in the file is the order users of the
    // list see.
    auto readSchedule = [&](const char* field, std::vector<SkinFilterByAttemptsCount>& out) {
        const nlohmann::json& array = record.ReadArray(field);
        for (std::size_t i = 0; i < array.size(); ++i) {
            RecordReader entry = record.Element(field, array, i);
            // The reference points into the vector and would dangle after a further append; each
            // pass finishes with its own entry before the next one is added.
            SkinFilterByAttemptsCount& filter = out.emplace_back();
            filter.SkinResourceStaticData =
                entry.RequireRef("SkinResourceStaticData", ResourcesStatic, kResource);
            entry.Require("AttemptsCount", filter.AttemptsCount);
            entry.Done();
        }
    };
    readSchedule("DefaultSkinsFilterByAttemptsCountAndroid",
                 params.DefaultSkinsFilterByAttemptsCountAndroid);
    readSchedule("DefaultSkinsFilterByAttemptsCountIos",
                 params.DefaultSkinsFilterByAttemptsCountIos);
    record.Done();
}

std::string GameStaticDataContainer::Summary() const {
    std::size_t fewestFloors = 0, mostFloors = 0, tiles = 0;
    for (const auto& level : LevelConfigs) {
        const std::size_t floors = level->FormConfigs.size();
        // 0 stands for "no level seen yet", so the first level sets the minimum instead of losing
        // to the initial 0. Floor counts 5, 3 and 7 give 5, 3, 3 here and end as "3-7"; with no
        // levels the text says "0-0".
        fewestFloors = fewestFloors == 0 ? floors : std::min(fewestFloors, floors);
        mostFloors = std::max(mostFloors, floors);
        // Tiles are counted per use: a 50-tile form found in two levels adds 100. Start platforms
        // add nothing unless a level lists the same form.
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
