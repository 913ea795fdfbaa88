#pragma once

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/resources.hpp"
#include "game/level/level_config.hpp"

namespace vinto::game::Level {

class Grid;

/// A stack of floors, floor 0 (the start platform) on top, each `FloorYGap` below the previous.
/// Generate() builds floors 0 and 1 at once and the rest over `GenerateTime` seconds of real
/// time, floor by floor; the floor objects are children of the level's object.
class Level : public engine::Component {
  public:
    engine::TemplatePtr HexTemplate;
    float FloorYGap = 10.0f;
    float GenerateTime = 5.0f;
    Data::LevelConfig LevelConfig;

    /// Starts the build; floors 0 and 1 are complete and floor 2 has its first batch on return.
    void Generate();
    /// The floor at `index` among those built so far; std::out_of_range beyond them.
    [[nodiscard]] Grid& GetGrid(int index) const;
    [[nodiscard]] int GridCount() const { return static_cast<int>(_grids.size()); }
    /// A random tile position on a random floor other than floor 0 (a floor not built yet is
    /// drawn again among the floors that exist; see the comment in the source).
    [[nodiscard]] engine::Vec3 GetRandomPosition() const;
    void StopDestroy();
    /// Whether a tile could still catch a falling body centred at `position`: a tile standing
    /// within `reach` of it across the ground whose top is lower than the centre plus
    /// `underTop` (the floors below it, and the one it has not yet sunk past). True while
    /// floors are still being built, as their tiles are not there to ask yet.
    [[nodiscard]] bool MayCatch(engine::Vec3 position, float reach, float underTop) const;

    /// Fields: "HexTemplate" (resource path), "FloorYGap", "GenerateTime".
    void Deserialize(engine::FieldReader& fields) override;

  private:
    engine::Routine GenerateRoutine();

    std::vector<engine::Ref<Grid>> _grids;
};

}  // namespace vinto::game::Level
