#include "game/level/level.hpp"

#include <stdexcept>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/field_reader.hpp"
#include "game/level/grid.hpp"

namespace vinto::game::Level {

void Level::Deserialize(engine::FieldReader& fields) {
    fields.ReadTemplate("HexTemplate", HexTemplate);
    fields.Read("FloorYGap", FloorYGap);
    fields.Read("GenerateTime", GenerateTime);
}

void Level::Generate() {
    StartRoutine(GenerateRoutine());
}

engine::Routine Level::GenerateRoutine() {
    const int n = static_cast<int>(LevelConfig.FormConfigs.size());
    const float stepTime = GenerateTime / static_cast<float>(n - 2);
    for (int i = 0; i < n; ++i) {
        engine::Object& floor =
            GetEngine().CreateObject("Floor_" + std::to_string(i), &GetTransform());
        floor.GetTransform().SetLocalPosition({0.0f, -FloorYGap * static_cast<float>(i), 0.0f});
        Data::FloorConfig config;
        config.Destroyable = i != 0;
        config.FormConfig = LevelConfig.FormConfigs.at(i);
        config.ColorConfig = LevelConfig.ColorConfigs.at(i);
        auto* grid = floor.AddComponent<Grid>();
        grid->hexTemplate = HexTemplate;
        grid->Config = config;
        const float t = i < 2 ? 0.0f : stepTime;
        grid->Generate(t);
        _grids.emplace_back(grid);
        co_await engine::WaitRealSeconds{t};
    }
}

Grid& Level::GetGrid(int index) const {
    if (index < 0 || index >= static_cast<int>(_grids.size()) || !_grids[index])
        throw std::out_of_range("Level.GetGrid: floor " + std::to_string(index) + " is not built");
    return *_grids[index].Get();
}

engine::Vec3 Level::GetRandomPosition() const {
    const int floors = static_cast<int>(LevelConfig.FormConfigs.size());
    if (floors < 2)
        throw std::out_of_range("Level.GetRandomPosition: the level has one floor");
    int index = GetEngine().GetRandom().Range(1, floors);
    // Right after Generate() only floors 0-2 exist and floor 2 holds just its first batch. A
    // floor not built yet is replaced by a draw among the floors below the start that exist,
    // so boosters always land on a real tile.
    const int built = static_cast<int>(_grids.size());
    if (index >= built) {
        if (built < 2)
            throw std::out_of_range("Level.GetRandomPosition: no floor built yet");
        index = GetEngine().GetRandom().Range(1, built);
    }
    return GetGrid(index).GetRandomPos();
}

bool Level::MayCatch(engine::Vec3 position, float reach, float underTop) const {
    if (_grids.size() < LevelConfig.FormConfigs.size())
        return true;
    const float reachSquared = reach * reach;
    // Lowest floor first: every floor above the character fails the height test tile by tile,
    // while the floors below it nearly always hold a tile within reach.
    for (auto floor = _grids.rbegin(); floor != _grids.rend(); ++floor) {
        const auto& grid = *floor;
        if (!grid)
            continue;
        for (const auto& cell : grid->Cells()) {
            const engine::Object* tile = cell.Get();
            if (!tile)
                continue;
            const engine::Vec3 top = tile->GetTransform().Position();
            if (top.y < position.y + underTop) {
                const float dx = top.x - position.x;
                const float dz = top.z - position.z;
                if (dx * dx + dz * dz <= reachSquared)
                    return true;
            }
        }
    }
    return false;
}

void Level::StopDestroy() {
    for (const auto& grid : _grids)
        if (grid)
            grid->StopDestroy();
}

}  // namespace vinto::game::Level
