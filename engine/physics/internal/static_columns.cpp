/*
 * Files static colliders in a grid over the x/z plane, copying each one's broadphase box into
 * every column it touches, or once into a separate list if it is too wide or unbounded. The span
 * chosen by Insert is stored on the collider, and Erase relies on it to find the copies again.
 * Because the boxes are copies, a collider whose box changes has to go through Update.
 */
#include "engine/physics/internal/static_columns.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::physics::internal {

int StaticColumns::Cell(btScalar v) {
    // Rounding down rather than towards zero keeps cells even across the origin: -0.5 falls in
    // cell -1 and 3 in cell 1.
    const btScalar cell = std::floor(v / kColumnSize);
    // Far away or not a number: a column no filed box reaches (they lie within kFar).
    return std::abs(cell) < btScalar(1.0e8) ? static_cast<int>(cell)
                                            : std::numeric_limits<int>::min();
}

ColumnSpan StaticColumns::SpanOf(const ColliderState& state) {
    const btBroadphaseProxy* proxy = state.object.getBroadphaseHandle();
    ColumnSpan span;
    span.filed = true;
    const btVector3& min = proxy->m_aabbMin;
    const btVector3& max = proxy->m_aabbMax;
    // A box with a NaN side fails these comparisons as well and goes on the wide list.
    const bool bounded = std::abs(min.x()) < kFar && std::abs(min.z()) < kFar &&
                         std::abs(max.x()) < kFar && std::abs(max.z()) < kFar;
    if (!bounded) {
        span.wide = true;
        return span;
    }
    span.x0 = Cell(min.x());
    span.z0 = Cell(min.z());
    span.x1 = Cell(max.x());
    span.z1 = Cell(max.z());
    span.wide = (span.x1 - span.x0 + 1) * (span.z1 - span.z0 + 1) > kWideColumns;
    return span;
}

StaticColumns::Entry StaticColumns::EntryOf(ColliderState& state) {
    const btBroadphaseProxy* proxy = state.object.getBroadphaseHandle();
    const btVector3& min = proxy->m_aabbMin;
    const btVector3& max = proxy->m_aabbMax;
    return {&state,         float(min.x()), float(min.y()), float(min.z()),
            float(max.x()), float(max.y()), float(max.z())};
}

void StaticColumns::Add(Column& column, const Entry& entry) {
    // Only ever raised, even after an erase. Lookups stop once an entry's top less this value is
    // above their range, so a stale value costs extra steps but skips nothing.
    column.tallest = std::max(column.tallest, entry.maxY - entry.minY);
    // Keeps tops ascending, as the binary searches in the lookups need; equal tops stay in order
    // of arrival.
    const auto at = std::upper_bound(column.entries.begin(), column.entries.end(), entry.maxY,
                                     [](float height, const Entry& e) { return height < e.maxY; });
    column.entries.insert(at, entry);
}

void StaticColumns::Insert(ColliderState& state) {
    state.columns = SpanOf(state);
    const Entry entry = EntryOf(state);
    if (state.columns.wide) {
        _wide.push_back(entry);
        return;
    }
    for (int x = state.columns.x0; x <= state.columns.x1; ++x)
        for (int z = state.columns.z0; z <= state.columns.z1; ++z)
            Add(_columns[Key(x, z)], entry);
}

void StaticColumns::Erase(ColliderState& state) {
    const ColumnSpan span = state.columns;
    // Resetting the span makes a second Erase return early.
    state.columns = {};
    if (!span.filed)
        return;
    const auto of = [&](const Entry& entry) { return entry.state == &state; };
    if (span.wide) {
        std::erase_if(_wide, of);
        return;
    }
    for (int x = span.x0; x <= span.x1; ++x)
        for (int z = span.z0; z <= span.z1; ++z)
            if (auto it = _columns.find(Key(x, z)); it != _columns.end())
                std::erase_if(it->second.entries, of);
}

void StaticColumns::Update(ColliderState& state) {
    // Rare (a static collider moved): simply filed afresh, in order of its new box.
    Erase(state);
    // Must follow Erase, since it overwrites the stored span that leads to the old copies.
    Insert(state);
}

void StaticColumns::Clear() {
    _columns.clear();
    _wide.clear();
}

}  // namespace engine::physics::internal
