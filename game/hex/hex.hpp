#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <iterator>
#include <string>

#include "engine/core/math.hpp"

namespace vinto::game::HexUtils {

class HexSequence;

/// An axial tile position (q, r) on a pointy-top hex grid in the world's x/z plane. An immutable
/// value. All conversions run in single precision with the constants below, so authored layouts
/// land on exactly the same world positions on every machine.
class Hex {
  public:
    /// Inner radius of a tile in world units; deliberately 0.866, not 0.8660254.
    static constexpr float RADIUS = 0.866f;
    static constexpr engine::Vec2 Q_BASIS{2.0f, 0.0f};
    static constexpr engine::Vec2 R_BASIS{1.0f, 1.7320508f};
    static constexpr engine::Vec2 Q_INV{0.5f, -0.28867513f};
    static constexpr engine::Vec2 R_INV{0.0f, 0.57735026f};

    constexpr Hex() = default;
    constexpr Hex(int q, int r) : _q(q), _r(r) {}
    /// Rounds each component to the nearest integer, halves to even (2.5 -> 2, 3.5 -> 4).
    Hex(float q, float r);

    [[nodiscard]] constexpr int q() const { return _q; }
    [[nodiscard]] constexpr int r() const { return _r; }

    static const Hex zero;
    /// The six neighbour offsets in direction order: (1,0) (0,1) (-1,1) (-1,0) (0,-1) (1,-1).
    static const std::array<Hex, 6> AXIAL_DIRECTIONS;

    constexpr Hex operator+(Hex other) const { return {_q + other._q, _r + other._r}; }
    constexpr Hex operator-(Hex other) const { return {_q - other._q, _r - other._r}; }
    constexpr bool operator==(const Hex&) const = default;

    /// r * 31 + q * 37 with 32-bit wrap-around.
    [[nodiscard]] std::int32_t GetHashCode() const;
    /// "(q;r)", for example "(2;-1)".
    [[nodiscard]] std::string ToString() const;

    /// Planar position (world x, world z): (Q_BASIS * q + R_BASIS * r) * RADIUS.
    [[nodiscard]] engine::Vec2 ToPlanar() const;
    /// World position at height `y`; the horizontal part is absolute, never parent-relative.
    [[nodiscard]] engine::Vec3 ToWorld(float y) const;
    /// The tile whose axial coordinates round to `planar`'s; each axis is rounded on its own,
    /// so points near a corner may land on a neighbour.
    [[nodiscard]] static Hex FromPlanar(engine::Vec2 planar);
    /// FromPlanar of (world.x, world.z); the height is ignored.
    [[nodiscard]] static Hex FromWorld(engine::Vec3 world);

    /// This + AXIAL_DIRECTIONS[dir mod 6]; `dir` must not be negative.
    [[nodiscard]] Hex GetNeighbour(int dir) const;
    /// The six neighbours in direction order.
    [[nodiscard]] std::array<Hex, 6> Neighbours() const;
    /// The 6 * radius tiles at distance `radius`, starting at center + (0, -radius) and walking
    /// directions 0..5; empty for a radius of 0 or less.
    [[nodiscard]] static HexSequence Ring(Hex center, int radius);
    /// `center` first when minRadius is 0, then the rings max(minRadius, 1) .. maxRadius.
    [[nodiscard]] static HexSequence Spiral(Hex center, int minRadius, int maxRadius);

  private:
    std::int32_t _q = 0;
    std::int32_t _r = 0;
};

std::ostream& operator<<(std::ostream& out, const Hex& hex);

/// A lazy walk over rings of tiles around a centre (what Ring and Spiral return). Every begin()
/// starts the walk afresh; the sequence holds no reference to anything. A plain forward range,
/// not a std::ranges::view_interface: clang 14 cannot compile libstdc++ 12's view_interface
/// (nor the views built on it), and Debian's default clang++ is 14.
class HexSequence {
  public:
    class iterator {
      public:
        using value_type = Hex;
        using difference_type = std::ptrdiff_t;
        using iterator_category = std::forward_iterator_tag;

        iterator() = default;
        Hex operator*() const { return _current; }
        iterator& operator++();
        iterator operator++(int) {
            iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const iterator& other) const {
            return _radius == other._radius && _direction == other._direction &&
                   _step == other._step && _maxRadius == other._maxRadius &&
                   _center == other._center;
        }
        bool operator==(std::default_sentinel_t) const { return _radius > _maxRadius; }

      private:
        friend class HexSequence;
        iterator(Hex center, int radius, int maxRadius);
        void StartRing();

        Hex _center;
        Hex _current;
        int _radius = 1;     // 0 while the centre itself is current
        int _maxRadius = 0;  // the walk is over once _radius exceeds it
        int _direction = 0;  // 0..5 along the current ring
        int _step = 0;       // 0.._radius-1 along the current direction
    };

    HexSequence() = default;
    HexSequence(Hex center, bool withCenter, int firstRing, int lastRing)
        : _center(center), _withCenter(withCenter), _firstRing(firstRing), _lastRing(lastRing) {}

    [[nodiscard]] iterator begin() const;
    [[nodiscard]] std::default_sentinel_t end() const { return {}; }

  private:
    Hex _center;
    bool _withCenter = false;
    int _firstRing = 1;
    int _lastRing = 0;
};

}  // namespace vinto::game::HexUtils

template <>
struct std::hash<vinto::game::HexUtils::Hex> {
    std::size_t operator()(const vinto::game::HexUtils::Hex& hex) const noexcept {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(hex.GetHashCode()));
    }
};
