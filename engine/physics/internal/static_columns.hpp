#pragma once
// Private to engine_physics: the static colliders by the columns of the ground they stand over.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/physics/internal/states.hpp"

namespace engine::physics::internal {

/// Every static collider in the world, filed under each square column of the x/z plane that
/// its broadphase box reaches into. A ray straight down (each character's ground test and its
/// shadow, every step) then meets only the colliders of its own column, a handful, instead of
/// walking Bullet's trees of thousands of tiles. A collider wider than a few dozen columns (a
/// sea, a wall along the arena) is kept on a short list that every such ray looks at.
/// Filing allocates as the columns grow; looking up does not.
class StaticColumns {
  public:
    /// Files a collider under the columns of its broadphase box (it must be in the world).
    void Insert(ColliderState& state);
    void Erase(ColliderState& state);
    /// Files it again after its box changed.
    void Update(ColliderState& state);
    void Clear();

    /// Calls `visit(state)` for each collider whose broadphase box the vertical segment at
    /// (x, z) from height `low` to `high` meets, in a fixed order, until it returns false.
    template <class Visit>
    bool ForSegment(btScalar x, btScalar z, btScalar low, btScalar high, Visit&& visit) const {
        const auto meets = [&](const Entry& e) {
            return e.minX <= x && x <= e.maxX && e.minZ <= z && z <= e.maxZ && e.minY <= high &&
                   low <= e.maxY;
        };
        if (auto it = _columns.find(Key(Cell(x), Cell(z))); it != _columns.end()) {
            // By top: skip what lies wholly below, stop where everything left lies above.
            const Column& column = it->second;
            auto entry =
                std::lower_bound(column.entries.begin(), column.entries.end(), low,
                                 [](const Entry& e, btScalar height) { return e.maxY < height; });
            for (; entry != column.entries.end() && entry->maxY - column.tallest <= high; ++entry)
                if (meets(*entry) && !visit(*entry->state))
                    return false;
        }
        for (const Entry& entry : _wide)
            if (meets(entry) && !visit(*entry.state))
                return false;
        return true;
    }

    /// Whether a collider whose broadphase box meets the box [min, max] is `wanted`; true as
    /// well when the box reaches over more columns than it pays to read, so a caller that skips
    /// work on false never skips it wrongly.
    template <class Wanted>
    bool AnyMeets(const btVector3& min, const btVector3& max, Wanted&& wanted) const {
        const auto meets = [&](const Entry& e) {
            return e.minX <= max.x() && min.x() <= e.maxX && e.minZ <= max.z() &&
                   min.z() <= e.maxZ && e.minY <= max.y() && min.y() <= e.maxY;
        };
        // (Not a number or far out: the columns cannot tell.)
        if (!(std::abs(min.x()) < kFar && std::abs(max.x()) < kFar && std::abs(min.z()) < kFar &&
              std::abs(max.z()) < kFar))
            return true;
        const std::int64_t x0 = Cell(min.x()), x1 = Cell(max.x());
        const std::int64_t z0 = Cell(min.z()), z1 = Cell(max.z());
        if (!(x0 <= x1 && z0 <= z1) || (x1 - x0 + 1) * (z1 - z0 + 1) > kReadColumns)
            return true;
        for (std::int64_t x = x0; x <= x1; ++x)
            for (std::int64_t z = z0; z <= z1; ++z) {
                const auto it = _columns.find(Key(static_cast<int>(x), static_cast<int>(z)));
                if (it == _columns.end())
                    continue;
                const Column& column = it->second;
                auto entry = std::lower_bound(
                    column.entries.begin(), column.entries.end(), min.y(),
                    [](const Entry& e, btScalar height) { return e.maxY < height; });
                for (; entry != column.entries.end() && entry->maxY - column.tallest <= max.y();
                     ++entry)
                    if (meets(*entry) && wanted(*entry->state))
                        return true;
            }
        for (const Entry& entry : _wide)
            if (meets(entry) && wanted(*entry.state))
                return true;
        return false;
    }

  private:
    /// A collider with its broadphase box, kept beside it so that a column is read in one go.
    struct Entry {
        ColliderState* state;
        float minX, minY, minZ, maxX, maxY, maxZ;
    };

    /// One column's colliders, by the top of their box (then in the order they came).
    struct Column {
        std::vector<Entry> entries;
        float tallest = 0.0f;  ///< no box in it was ever taller
    };

    static constexpr float kColumnSize = 2.0f;  ///< a little more than a floor tile
    static constexpr int kWideColumns = 64;
    static constexpr std::int64_t kReadColumns = 16;  ///< AnyMeets reads at most this many
    static constexpr btScalar kFar = 1.0e6f;          ///< a box reaching beyond is on the wide list

    static int Cell(btScalar v);
    static std::uint64_t Key(int x, int z) {
        return (std::uint64_t{static_cast<std::uint32_t>(x)} << 32) | static_cast<std::uint32_t>(z);
    }
    static ColumnSpan SpanOf(const ColliderState& state);

    static Entry EntryOf(ColliderState& state);
    static void Add(Column& column, const Entry& entry);

    std::unordered_map<std::uint64_t, Column> _columns;
    std::vector<Entry> _wide;
};

}  // namespace engine::physics::internal
