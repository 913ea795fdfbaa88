#pragma once

#include "game/level/floor_color_config.hpp"
#include "game/level/floor_form_config.hpp"

namespace vinto::game::Data {

/// What one floor is built from, put together by the level for each floor; never authored.
struct FloorConfig {
    /// Whether touching a tile of the floor starts its crumbling (false for the start platform).
    bool Destroyable = true;
    const FloorFormConfig* FormConfig = nullptr;
    const FloorColorConfig* ColorConfig = nullptr;
};

}  // namespace vinto::game::Data
