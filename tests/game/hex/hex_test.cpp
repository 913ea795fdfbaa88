/*
 * Checks the hexagonal grid type: arithmetic on its two coordinates q and r, conversion to
 * positions and back, and the walks over neighbours, rings and spirals. The walks build on each
 * other: a ring follows the order of the six directions, and a spiral is the centre followed by
 * rings of growing radius. Distance gives a measure computed apart from those walks, and Collect
 * turns a lazy sequence into a vector that can be compared.
 */
#include "game/hex/hex.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <unordered_set>
#include <vector>

namespace {

using vinto::game::HexUtils::Hex;

// Number of steps between two tiles. The third axis is -(q + r), and each step changes two of the
// three by one, hence the half: an offset of (1, -3) gives (1 + 3 + 2) / 2 = 3.
int Distance(Hex a, Hex b) {
    const Hex d = a - b;
    return (std::abs(d.q()) + std::abs(d.r()) + std::abs(d.q() + d.r())) / 2;
}

template <class Range>
std::vector<Hex> Collect(const Range& range) {
    std::vector<Hex> out;
    for (Hex hex : range)
        out.push_back(hex);
    return out;
}

// With an inner radius of 0.866, a step in q moves 2 * 0.866 = 1.732 along x, and a step in r
// moves half of that along x and 0.866 times the root of three along y.
TEST(Hex, PlanarPositionsUseTheShortRadius) {
    const auto q = Hex(1, 0).ToPlanar();
    EXPECT_FLOAT_EQ(q.x, 1.732f);
    EXPECT_FLOAT_EQ(q.y, 0.0f);
    const auto r = Hex(0, 1).ToPlanar();
    EXPECT_FLOAT_EQ(r.x, 0.866f);
    EXPECT_NEAR(r.y, 1.49996f, 1e-5f);
    EXPECT_EQ(r.y, 1.7320508f * 0.866f);  // single precision, no widening

    // The planar y becomes the world z; the world y is just the height passed in.
    const auto world = Hex(-2, 3).ToWorld(-20.0f);
    const auto planar = Hex(-2, 3).ToPlanar();
    EXPECT_EQ(world, engine::Vec3(planar.x, -20.0f, planar.y));
}

TEST(Hex, EveryNeighbourCentreIsOneTileWidthAway) {
    const auto centre = Hex(4, -7).ToPlanar();
    for (Hex n : Hex(4, -7).Neighbours())
        EXPECT_NEAR(glm::distance(n.ToPlanar(), centre), 1.732f, 1e-4f) << n;
}

TEST(Hex, PlanarAndWorldRoundTripOverTheWholeRange) {
    for (int q = -50; q <= 50; ++q) {
        for (int r = -50; r <= 50; ++r) {
            const Hex hex(q, r);
            ASSERT_EQ(Hex::FromPlanar(hex.ToPlanar()), hex) << hex;
            // The height of 37.5 must play no part in finding the tile.
            ASSERT_EQ(Hex::FromWorld(hex.ToWorld(37.5f)), hex) << hex;
        }
    }
}

TEST(Hex, PointsInsideATileMapBackToIt) {
    // Up to 0.4 of the inner radius from the centre, in all six neighbour directions.
    const Hex hex(3, -5);
    const auto centre = hex.ToPlanar();
    for (Hex n : hex.Neighbours()) {
        const auto towards = n.ToPlanar() - centre;
        // A neighbour's centre is two inner radii away, so a factor of 0.2 gives the 0.4 named
        // above.
        EXPECT_EQ(Hex::FromPlanar(centre + towards * 0.2f), hex) << n;
    }
}

TEST(Hex, FloatConstructorRoundsHalvesToEven) {
    struct Case {
        float q, r;
        Hex expected;
    };
    const Case cases[] = {
        {2.5f, -2.5f, Hex(2, -2)},       {3.5f, 0.5f, Hex(4, 0)},   {-0.5f, 1.5f, Hex(0, 2)},
        {-1.5f, -3.5f, Hex(-2, -4)},     {0.49f, 0.51f, Hex(0, 1)}, {-7.0f, 7.0f, Hex(-7, 7)},
        {2.4999f, -2.5001f, Hex(2, -3)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hex(c.q, c.r), c.expected) << c.q << ", " << c.r;
}

TEST(Hex, ArithmeticEqualityAndHash) {
    EXPECT_EQ(Hex(2, -1) + Hex(-5, 4), Hex(-3, 3));
    EXPECT_EQ(Hex(2, -1) - Hex(-5, 4), Hex(7, -5));
    EXPECT_NE(Hex(1, 2), Hex(2, 1));
    EXPECT_EQ(Hex::zero, Hex(0, 0));

    // The hash is r * 31 + q * 37, here 93 + 74 = 167; the different factors keep swapped
    // coordinates apart.
    EXPECT_EQ(Hex(2, 3).GetHashCode(), 3 * 31 + 2 * 37);
    EXPECT_EQ(Hex(-4, 1).GetHashCode(), 31 - 4 * 37);
    // Wraps around like 32-bit integer arithmetic instead of overflowing.
    EXPECT_EQ(Hex(0, 0x7fffffff).GetHashCode(), static_cast<std::int32_t>(0x7fffffffu * 31u));

    std::unordered_set<Hex> set{Hex(1, 2), Hex(1, 2), Hex(2, 1)};
    EXPECT_EQ(set.size(), 2u);
}

TEST(Hex, TextForm) {
    EXPECT_EQ(Hex(-3, 12).ToString(), "(-3;12)");
    EXPECT_EQ(Hex(2, -1).ToString(), "(2;-1)");
    EXPECT_EQ(Hex(0, 0).ToString(), "(0;0)");
    std::ostringstream out;
    out << Hex(5, 6);
    EXPECT_EQ(out.str(), "(5;6)");
}

TEST(Hex, NeighboursFollowTheDirectionOrder) {
    const Hex c(10, -4);
    const std::vector<Hex> expected{c + Hex(1, 0),  c + Hex(0, 1),  c + Hex(-1, 1),
                                    c + Hex(-1, 0), c + Hex(0, -1), c + Hex(1, -1)};
    EXPECT_EQ(Collect(c.Neighbours()), expected);
    // The direction index wraps at six: 7 % 6 = 1 and 12 % 6 = 0.
    EXPECT_EQ(c.GetNeighbour(7), c.GetNeighbour(1));
    EXPECT_EQ(c.GetNeighbour(12), c.GetNeighbour(0));
}

// The walk starts at the centre plus direction 4, then takes radius steps in each direction from 0
// to 5, the last of which leads back to the start.
TEST(Hex, RingOfRadiusOneStartsBelowAndWalksTheDirections) {
    const std::vector<Hex> expected{Hex(0, -1), Hex(1, -1), Hex(1, 0),
                                    Hex(0, 1),  Hex(-1, 1), Hex(-1, 0)};
    EXPECT_EQ(Collect(Hex::Ring(Hex::zero, 1)), expected);
}

TEST(Hex, RingsHoldEveryTileAtTheirDistanceOnce) {
    const Hex c(-3, 8);
    for (int radius = 1; radius <= 6; ++radius) {
        const auto ring = Collect(Hex::Ring(c, radius));
        ASSERT_EQ(ring.size(), static_cast<std::size_t>(6 * radius));
        EXPECT_EQ(ring.front(), c + Hex(0, -radius));
        const std::unordered_set<Hex> unique(ring.begin(), ring.end());
        EXPECT_EQ(unique.size(), ring.size());
        for (std::size_t i = 0; i < ring.size(); ++i) {
            EXPECT_EQ(Distance(ring[i], c), radius) << ring[i];
            // Consecutive tiles touch, so the walk goes round without jumps.
            EXPECT_EQ(Distance(ring[i], ring[(i + 1) % ring.size()]), 1);
        }
    }
    // A radius of zero gives nothing, not even the centre; Spiral adds that itself.
    EXPECT_TRUE(Collect(Hex::Ring(c, 0)).empty());
    EXPECT_TRUE(Collect(Hex::Ring(c, -2)).empty());
}

TEST(Hex, SpiralsAreTheCentreAndTheRingsInOrder) {
    const Hex c(2, 2);
    const auto spiral = Collect(Hex::Spiral(c, 0, 2));
    // The centre and rings of 6 and 12 tiles make 19.
    ASSERT_EQ(spiral.size(), 19u);
    EXPECT_EQ(spiral.front(), c);
    std::vector<Hex> expected{c};
    for (int radius = 1; radius <= 2; ++radius)
        for (Hex hex : Hex::Ring(c, radius))
            expected.push_back(hex);
    EXPECT_EQ(spiral, expected);

    EXPECT_EQ(Collect(Hex::Spiral(c, 1, 1)), Collect(Hex::Ring(c, 1)));
    // The centre appears only if the first radius is exactly 0, and then even when the last one is
    // negative. Starting at -1 yields ring 1 without it.
    EXPECT_EQ(Collect(Hex::Spiral(c, 0, 0)), std::vector<Hex>{c});
    EXPECT_EQ(Collect(Hex::Spiral(c, 0, -4)), std::vector<Hex>{c});
    EXPECT_TRUE(Collect(Hex::Spiral(c, 3, 2)).empty());
    EXPECT_EQ(Collect(Hex::Spiral(c, -1, 1)), Collect(Hex::Ring(c, 1)));

    std::vector<Hex> outer = Collect(Hex::Ring(c, 2));
    for (Hex hex : Hex::Ring(c, 3))
        outer.push_back(hex);
    EXPECT_EQ(Collect(Hex::Spiral(c, 2, 3)), outer);
}

TEST(Hex, SequencesAreLazyAndRestartOnEveryEnumeration) {
    const auto spiral = Hex::Spiral(Hex::zero, 0, 50);
    // Taking the first few tiles does not walk the other 7,645.
    std::vector<Hex> first;
    for (auto it = spiral.begin(); first.size() < 3; ++it)
        first.push_back(*it);
    EXPECT_EQ(first, (std::vector<Hex>{Hex(0, 0), Hex(0, -1), Hex(1, -1)}));
    // Ring k has 6k tiles, so radii 1 to 50 add 6 * (50 * 51 / 2) to the centre, 7651 in all.
    EXPECT_EQ(std::ranges::distance(spiral), 1 + 3 * 50 * 51);
    // Iterating keeps its state in the iterator, so the range still begins at the centre after the
    // partial walk above.
    EXPECT_EQ(*spiral.begin(), Hex::zero);
    EXPECT_EQ(Collect(spiral), Collect(spiral));
}

}  // namespace
