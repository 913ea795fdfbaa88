/*
 * Builds a floor's tiles from its configured layout in a routine that spreads the work over real
 * time, then passes crumble and stop orders on to them. Generate starts the routine, which takes
 * its pacing from PlanBuild and adds each tile to one shared list. The later operations walk that
 * list, so they reach just the tiles built so far and skip those already gone. Config and
 * hexTemplate must be set before Generate.
 */
#include "game/level/grid.hpp"

#include <cmath>
#include <stdexcept>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "game/level/cell.hpp"

namespace vinto::game::Level {
namespace {
// The single-precision value nearest 1/30 (slightly above it): a whole number of thirtieths
// usually comes out one step short, as the floor-building timeline expects.
constexpr float kStepSeconds = 0.033333335f;
}  // namespace

// One second gives 29 steps, so 100 tiles go in batches of 3, while 20 tiles give a batch of 0,
// which means no pauses. A positive time shorter than one step gives 0 steps, and the test for
// that prevents a division by zero.
Grid::BuildPlan Grid::PlanBuild(float time, int count) {
    const int steps = time > 0.0f ? static_cast<int>(std::floor(time / kStepSeconds)) : 1;
    const int batch = steps == 0 ? 0 : count / steps;
    return {steps, batch};
}

void Grid::Generate(float time) {
    StartRoutine(GenerateRoutine(time));
}

engine::Routine Grid::GenerateRoutine(float time) {
    // Held by reference across the waits, so the layout must outlive the build and stay unchanged
    // during it.
    const auto& positions = Config.FormConfig->Positions;
    const BuildPlan plan = PlanBuild(time, static_cast<int>(positions.size()));
    int inBatch = 0;
    for (const engine::Vec2& position : positions) {
        // Authored positions are rounded half to even, like the hex's own float constructor.
        _tempHexPosition = HexUtils::Hex(static_cast<int>(std::nearbyint(position.x)),
                                         static_cast<int>(std::nearbyint(position.y)));
        CreateCell(_tempHexPosition);
        if (plan.batch > 0 && ++inBatch == plan.batch) {
            inBatch = 0;
            co_await engine::WaitRealSeconds{time / static_cast<float>(plan.steps)};
        }
    }
    engine::log::Debug("Level: " + GetGameObject().name + " built with " +
                       std::to_string(_cells.size()) + " tiles");
}

void Grid::CreateCell(HexUtils::Hex hexPosition) {
    const engine::Vec3 position = hexPosition.ToWorld(GetTransform().Position().y);
    engine::Object& tile = GetEngine().Instantiate(*hexTemplate, &GetTransform());
    tile.GetTransform().SetPosition(position);
    if (auto* cell = tile.GetComponent<Cell>()) {
        cell->SetColor(Config.ColorConfig->CellColor);
        cell->Destroyable = Config.Destroyable;
    }
    _cells.emplace_back(&tile);
}

void Grid::StartDestroy(bool immediate) {
    for (const auto& tile : _cells)
        if (engine::Object* object = tile.Get())
            if (auto* cell = object->GetComponent<Cell>())
                cell->StartDestroy(immediate);
}

void Grid::StopDestroy() {
    for (const auto& tile : _cells) {
        engine::Object* object = tile.Get();
        if (!object)
            continue;
        if (auto* cell = object->GetComponent<Cell>()) {
            cell->Destroyable = false;
            cell->StopDestroy();
        }
    }
}

engine::Vec3 Grid::GetRandomPos() const {
    if (_cells.empty())
        throw std::out_of_range("Grid.GetRandomPos: the floor has no tiles");
    const int index = GetEngine().GetRandom().Range(0, static_cast<int>(_cells.size()));
    // Crumbled tiles stay in the list, so the draw can hit a dead entry; that throws instead of
    // drawing again.
    const engine::Object* tile = _cells[index].Get();
    if (!tile)
        throw std::out_of_range("Grid.GetRandomPos: the chosen tile is gone");
    return tile->GetTransform().Position();
}

}  // namespace vinto::game::Level
