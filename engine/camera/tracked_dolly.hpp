#pragma once

#include <vector>

#include "engine/camera/spline_path.hpp"
#include "engine/core/component.hpp"

namespace engine::camera {

/// Puts the virtual camera on its object on a smooth path: while this component is enabled the
/// camera stands at `PathPosition` along the path instead of at its follow offset.
/// Fields from files: "Waypoints" (list of world points), "PathPosition" (0...1).
class TrackedDolly : public Component {
  public:
    /// Normalised distance along the path: 0 the first waypoint, 1 the last. Tweened by callers.
    float PathPosition = 0.0f;

    [[nodiscard]] const SplinePath& Path() const { return _path; }
    void SetWaypoints(std::vector<Vec3> waypoints) { _path = SplinePath(std::move(waypoints)); }

    /// Where the camera stands now; the camera's own position when the path has no waypoints.
    [[nodiscard]] Vec3 EvaluatePosition() const;

    void Deserialize(FieldReader& fields) override;

  private:
    SplinePath _path;
};

}  // namespace engine::camera
