/*
 * Answers where the camera stands by evaluating the path at PathPosition; loading the fields
 * builds a new path together with its length table.
 */
#include "engine/camera/tracked_dolly.hpp"

#include "engine/core/field_reader.hpp"

namespace engine::camera {

Vec3 TrackedDolly::EvaluatePosition() const {
    if (_path.Empty())
        return GetTransform().Position();
    return _path.Evaluate(PathPosition);
}

void TrackedDolly::Deserialize(FieldReader& fields) {
    std::vector<Vec3> waypoints;
    fields.Read("Waypoints", waypoints);
    SetWaypoints(std::move(waypoints));
    fields.Read("PathPosition", PathPosition);
}

}  // namespace engine::camera
