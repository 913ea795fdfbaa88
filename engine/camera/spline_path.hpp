#pragma once

#include <vector>

#include "engine/core/math.hpp"

namespace engine::camera {

/// A smooth curve through a list of world points (uniform Catmull-Rom; the ends are extended by
/// reflection, so the curve starts at the first point and ends at the last). Positions along it
/// are normalised by arc length: 0 is the first point, 1 the last, 0.5 half the way along.
class SplinePath {
  public:
    SplinePath() = default;
    explicit SplinePath(std::vector<Vec3> waypoints);

    [[nodiscard]] const std::vector<Vec3>& Waypoints() const { return _waypoints; }
    [[nodiscard]] bool Empty() const { return _waypoints.empty(); }
    /// Approximate length in world units (sampled).
    [[nodiscard]] float Length() const { return _lengths.empty() ? 0.0f : _lengths.back(); }

    /// The point at normalised distance `position` (clamped to 0...1). An empty path gives the
    /// origin; a single waypoint gives that point.
    [[nodiscard]] Vec3 Evaluate(float position) const;
    /// The point at curve parameter `u`: segment index plus fraction (0 ... waypoints - 1).
    [[nodiscard]] Vec3 PointAtParameter(float u) const;

  private:
    static constexpr int kSamplesPerSegment = 16;

    std::vector<Vec3> _waypoints;
    std::vector<float> _lengths;  // cumulative length at each sample, sample i at u = i / kSamples
};

}  // namespace engine::camera
