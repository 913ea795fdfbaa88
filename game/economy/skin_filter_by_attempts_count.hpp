#pragma once

#include "core/data/static/resource_static_data.hpp"

namespace vinto::game {

/// Holds a skin back in the shop until the player has finished `AttemptsCount` matches. Entries
/// are matched by resource identity; a record without a skin matches nothing.
struct SkinFilterByAttemptsCount {
    const core::Data::Static::ResourceStaticData* SkinResourceStaticData = nullptr;
    int AttemptsCount = 0;
};

}  // namespace vinto::game
