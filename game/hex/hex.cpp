/*
 * Converts between axial tiles and world positions and walks tiles ring by ring. Positions are
 * built from two basis vectors and read back through their inverses, snapping to whole tiles only
 * on the way back. Ring and Spiral just store bounds in a HexSequence; its iterator works out one
 * tile at a time and relies on the order of AXIAL_DIRECTIONS.
 */
#include "game/hex/hex.hpp"

#include <cmath>
#include <ostream>
#include <ranges>

namespace vinto::game::HexUtils {
namespace {

// The default floating-point environment rounds to nearest, ties to even.
int RoundHalfToEven(float value) {
    return static_cast<int>(std::nearbyint(value));
}

}  // namespace

static_assert(std::ranges::forward_range<HexSequence>);

const Hex Hex::zero{0, 0};
const std::array<Hex, 6> Hex::AXIAL_DIRECTIONS{Hex(1, 0),  Hex(0, 1),  Hex(-1, 1),
                                               Hex(-1, 0), Hex(0, -1), Hex(1, -1)};

Hex::Hex(float q, float r) : _q(RoundHalfToEven(q)), _r(RoundHalfToEven(r)) {}

std::int32_t Hex::GetHashCode() const {
    // Unsigned arithmetic wraps where signed overflow would be undefined. (2;-1) gives 74 - 31 =
    // 43.
    const auto q = static_cast<std::uint32_t>(_q);
    const auto r = static_cast<std::uint32_t>(_r);
    return static_cast<std::int32_t>(r * 31u + q * 37u);
}

std::string Hex::ToString() const {
    // Appended piece by piece: GCC 12 at -O3 reports a false overlap (-Wrestrict) inside
    // `"literal" + std::string`, which inserts at the front of the temporary.
    std::string text = "(";
    text += std::to_string(_q);
    text += ';';
    text += std::to_string(_r);
    text += ')';
    return text;
}

engine::Vec2 Hex::ToPlanar() const {
    const auto q = static_cast<float>(_q);
    const auto r = static_cast<float>(_r);
    const engine::Vec2 unscaled = Q_BASIS * q + R_BASIS * r;
    return unscaled * RADIUS;
}

engine::Vec3 Hex::ToWorld(float y) const {
    const engine::Vec2 planar = ToPlanar();
    return {planar.x, y, planar.y};
}

Hex Hex::FromPlanar(engine::Vec2 planar) {
    // The inverse basis undoes ToPlanar: tile (1;2) lies at about (3.464, 3.0), which gives q = 1
    // and r = 2 again.
    const float q = glm::dot(planar, Q_INV) / RADIUS;
    const float r = glm::dot(planar, R_INV) / RADIUS;
    return Hex(q, r);
}

Hex Hex::FromWorld(engine::Vec3 world) {
    return FromPlanar({world.x, world.z});
}

Hex Hex::GetNeighbour(int dir) const {
    return *this + AXIAL_DIRECTIONS[dir % 6];
}

std::array<Hex, 6> Hex::Neighbours() const {
    std::array<Hex, 6> neighbours;
    for (int dir = 0; dir < 6; ++dir)
        neighbours[dir] = GetNeighbour(dir);
    return neighbours;
}

HexSequence Hex::Ring(Hex center, int radius) {
    return HexSequence(center, false, radius, radius);
}

HexSequence Hex::Spiral(Hex center, int minRadius, int maxRadius) {
    return HexSequence(center, minRadius == 0, minRadius, maxRadius);
}

std::ostream& operator<<(std::ostream& out, const Hex& hex) {
    return out << hex.ToString();
}

// A walk with a centre yields it even when the last ring is negative. Without one it starts no
// lower than ring 1, so Ring(center, 0) begins past its end.
HexSequence::iterator HexSequence::begin() const {
    if (_withCenter)
        return iterator(_center, 0, std::max(_lastRing, 0));
    return iterator(_center, std::max(_firstRing, 1), _lastRing);
}

HexSequence::iterator::iterator(Hex center, int radius, int maxRadius)
    : _center(center), _current(center), _radius(radius), _maxRadius(maxRadius) {
    if (_radius > 0)
        StartRing();
}

void HexSequence::iterator::StartRing() {
    _current = _center + Hex(0, -_radius);
    _direction = 0;
    _step = 0;
}

HexSequence::iterator& HexSequence::iterator::operator++() {
    if (_radius == 0) {
        _radius = 1;
        StartRing();
        return *this;
    }
    // Each ring has six sides of _radius steps. Relative to the centre, ring 2 goes from (0;-2)
    // along direction 0 to (2;-2), then along direction 1 to (2;0); direction 5 closes the loop
    // after 12 tiles.
    _current = _current + Hex::AXIAL_DIRECTIONS[_direction];
    if (++_step == _radius) {
        _step = 0;
        if (++_direction == 6) {
            // After the last ring this lifts _radius above _maxRadius, which is what the end
            // sentinel tests.
            ++_radius;
            StartRing();
        }
    }
    return *this;
}

}  // namespace vinto::game::HexUtils
