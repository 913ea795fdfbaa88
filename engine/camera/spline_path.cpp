/*
 * Builds a table of cumulative chord lengths along a Catmull-Rom curve and uses it to turn a
 * normalised distance into a curve parameter. The constructor samples the curve through
 * PointAtParameter, so the waypoints must be in place before the table is filled. Evaluate looks a
 * distance up in the table and hands the parameter it finds back to PointAtParameter.
 */
#include "engine/camera/spline_path.hpp"

#include <algorithm>
#include <cmath>

namespace engine::camera {

SplinePath::SplinePath(std::vector<Vec3> waypoints) : _waypoints(std::move(waypoints)) {
    // With fewer than two waypoints the table stays empty, Length is 0 and Evaluate takes its
    // early return.
    if (_waypoints.size() < 2)
        return;
    const int segments = static_cast<int>(_waypoints.size()) - 1;
    const int samples = segments * kSamplesPerSegment;
    _lengths.reserve(samples + 1);
    _lengths.push_back(0.0f);
    Vec3 previous = _waypoints.front();
    for (int i = 1; i <= samples; ++i) {
        const Vec3 point = PointAtParameter(static_cast<float>(i) / kSamplesPerSegment);
        _lengths.push_back(_lengths.back() + glm::length(point - previous));
        previous = point;
    }
}

Vec3 SplinePath::PointAtParameter(float u) const {
    const int count = static_cast<int>(_waypoints.size());
    if (count == 0)
        return Vec3(0.0f);
    if (count == 1)
        return _waypoints.front();
    const float clamped = std::clamp(u, 0.0f, static_cast<float>(count - 1));
    // The cap matters at the last waypoint: with 4 waypoints, u = 3 gives segment 2 and t = 1
    // instead of a segment 3 that has no end point.
    const int segment = std::min(static_cast<int>(clamped), count - 2);
    const float t = clamped - static_cast<float>(segment);

    const Vec3 p1 = _waypoints[segment];
    const Vec3 p2 = _waypoints[segment + 1];
    const Vec3 p0 = segment > 0 ? _waypoints[segment - 1] : 2.0f * p1 - p2;
    const Vec3 p3 = segment + 2 < count ? _waypoints[segment + 2] : 2.0f * p2 - p1;
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

Vec3 SplinePath::Evaluate(float position) const {
    if (_waypoints.size() < 2 || Length() <= 0.0f)
        return PointAtParameter(0.0f);
    const float target = std::clamp(position, 0.0f, 1.0f) * Length();
    // First sample at or beyond the wanted distance, then interpolate within its span.
    const auto at = std::lower_bound(_lengths.begin(), _lengths.end(), target);
    const auto index = static_cast<int>(std::distance(_lengths.begin(), at));
    if (index == 0)
        return _waypoints.front();
    if (index >= static_cast<int>(_lengths.size()))
        return _waypoints.back();
    const float before = _lengths[index - 1];
    const float span = _lengths[index] - before;
    const float fraction = span > 0.0f ? (target - before) / span : 0.0f;
    // Table entry i lies at u = i / 16, so index 9 with fraction 0.5 gives (8 + 0.5) / 16 = 0.53.
    return PointAtParameter((static_cast<float>(index - 1) + fraction) / kSamplesPerSegment);
}

}  // namespace engine::camera
