#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/data/static/static_data_container.hpp"
#include "game/economy/game_params_static_data.hpp"
#include "game/economy/shop_data.hpp"
#include "game/level/area_config.hpp"
#include "game/level/floor_color_config.hpp"
#include "game/level/floor_form_config.hpp"
#include "game/level/level_config.hpp"

namespace vinto::game {

/// The game's catalogue: the framework's records plus the game parameters, the shop, the floor
/// layouts and colours, the levels and the areas. Floor layouts and colours are authored once in
/// their own lists and shared by the levels and start platforms that name them.
class GameStaticDataContainer : public core::Data::Static::StaticDataContainer {
  public:
    GameParamsStaticData GameParams;
    Data::ShopData ShopData;
    /// Entry k is the start platform for k + 1 players.
    std::vector<const Data::FloorFormConfig*> StartFloorFormConfigs;
    /// In level order; levels repeat cyclically.
    std::vector<std::unique_ptr<Data::LevelConfig>> LevelConfigs;
    /// In area order; areas repeat cyclically.
    std::vector<std::unique_ptr<Data::AreaConfig>> AreaConfigs;
    /// Every floor layout and floor colour the levels and start platforms draw on.
    std::vector<std::unique_ptr<Data::FloorFormConfig>> FloorFormConfigs;
    std::vector<std::unique_ptr<Data::FloorColorConfig>> FloorColorConfigs;

    /// A new, unauthored level for level index `level` (not negative) and `playersCount`
    /// characters: LevelConfigs[level mod count] with its start platform replaced by
    /// StartFloorFormConfigs[playersCount - 1], except for exactly 20 players or fewer than 1,
    /// which keep the authored start platform. The authored records are never changed. Throws
    /// std::out_of_range without levels or without a start platform for that many players.
    [[nodiscard]] Data::LevelConfig GetLevelConfig(int level, int playersCount) const;
    /// AreaConfigs[progress mod count] (progress not negative). Throws std::out_of_range
    /// without areas.
    [[nodiscard]] const Data::AreaConfig& GetAreaConfig(int progress) const;

    /// Puts the platform's default skin schedule in force (the desktop build runs the Android
    /// data); the default lists themselves are never changed.
    void OnAfterDeserialize() override;
    [[nodiscard]] std::string Summary() const override;

  protected:
    void Read(core::Data::Static::RecordReader& root) override;

  private:
    void ReadFloors(core::Data::Static::RecordReader& root);
    void ReadLevels(core::Data::Static::RecordReader& root);
    void ReadAreas(core::Data::Static::RecordReader& root);
    void ReadShop(core::Data::Static::RecordReader& root);
    void ReadGameParams(core::Data::Static::RecordReader& root);
    void CheckResourceTypes(const std::string& file) const;
    void CheckStartPlatforms(core::Data::Static::RecordReader& params) const;
};

}  // namespace vinto::game
