#pragma once

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/resources.hpp"
#include "game/hex/hex.hpp"
#include "game/level/floor_config.hpp"

namespace vinto::game::Level {

/// One floor: builds its tiles from the floor's layout over a given real time, and makes them
/// crumble all at once or stop crumbling. Tiles that crumbled away stay in the list as dead
/// entries (their handles report absence).
class Grid : public engine::Component {
  public:
    engine::TemplatePtr hexTemplate;
    Data::FloorConfig Config;

    /// Starts building the tiles over `time` seconds of real time, batch by batch.
    void Generate(float time);
    /// Cell.StartDestroy(immediate) on every remaining tile, in build order; this also collapses
    /// a floor that is not destroyable.
    void StartDestroy(bool immediate);
    /// Every remaining tile stops crumbling and will not crumble when touched again.
    void StopDestroy();
    /// World position of a uniformly chosen tile. Throws std::out_of_range without tiles.
    [[nodiscard]] engine::Vec3 GetRandomPos() const;

    [[nodiscard]] const std::vector<engine::Ref<engine::Object>>& Cells() const { return _cells; }
    /// Steps and tiles per batch of a build over `time` seconds of `count` tiles.
    struct BuildPlan {
        int steps;
        int batch;
    };
    [[nodiscard]] static BuildPlan PlanBuild(float time, int count);

  private:
    engine::Routine GenerateRoutine(float time);
    void CreateCell(HexUtils::Hex hexPosition);

    std::vector<engine::Ref<engine::Object>> _cells;
    HexUtils::Hex _tempHexPosition;
};

}  // namespace vinto::game::Level
