/*
 * Turns a camera's transform and lens fields into matrices, a cached frustum and conversions
 * between world and pixel positions, and keeps the camera registered with the renderer while it is
 * enabled. The projection is left-handed with depth from -1 to 1, and the frustum planes and
 * picking rays rely on that convention. Loading rejects lens values for which the projection would
 * break down.
 */
#include "engine/render/camera.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/field_reader.hpp"
#include "engine/render/renderer.hpp"

namespace engine::render {

DepthTextureMode ReadDepthTextureMode(const FieldReader& fields, const char* field) {
    const auto& raw = fields.Raw()[field];
    if (raw.is_number_integer()) {
        const int flags = raw.get<int>();
        if (flags < 0 || flags > 7)
            fields.Fail(field, "expected flags 0...7");
        return static_cast<DepthTextureMode>(flags);
    }
    if (!raw.is_string())
        fields.Fail(field, "expected flags 0...7 or names joined by '|'");
    DepthTextureMode mode = DepthTextureMode::None;
    const std::string text = raw.get<std::string>();
    std::size_t start = 0;
    // The <= lets an empty last name through to be rejected: "Depth|" has size 6 and reaches start
    // = 6 with an empty name. Without a further bar, the end is clamped to the text size, and
    // start then passes it and ends the loop.
    while (start <= text.size()) {
        const std::size_t bar = std::min(text.find('|', start), text.size());
        const std::string name = text.substr(start, bar - start);
        if (name == "Depth")
            mode = mode | DepthTextureMode::Depth;
        else if (name == "DepthNormals")
            mode = mode | DepthTextureMode::DepthNormals;
        else if (name == "MotionVectors")
            mode = mode | DepthTextureMode::MotionVectors;
        else if (name != "None")
            fields.Fail(field, "unknown depth texture mode \"" + name + "\"");
        start = bar + 1;
    }
    return mode;
}

float Camera::Aspect() const {
    const Screen& screen = GetEngine().GetScreen();
    // A zero height would divide by zero, so the aspect falls back to square.
    return screen.height > 0 ? static_cast<float>(screen.width) / static_cast<float>(screen.height)
                             : 1.0f;
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    const Vec3 eye = t.Position();
    return glm::lookAtLH(eye, eye + t.Forward(), t.Up());
}

Mat4 Camera::ProjectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), Aspect(), nearClipPlane, farClipPlane);
}

// The key must hold every input of the view and projection matrices; one left out would leave a
// stale frustum after it changes. Aspect() is in it so that a window resize rebuilds the planes.
// The returned reference is to the cache, which a later call may overwrite.
const Frustum& Camera::GetFrustum() const {
    const Transform& t = GetTransform();
    const FrustumKey key{t.Version(),  &t,       fieldOfView, nearClipPlane,
                         farClipPlane, Aspect(), t.Position()};
    if (!_frustumKey || *_frustumKey != key) {
        _frustum = Frustum::FromViewProjection(ViewProjectionMatrix());
        _frustumKey = key;
    }
    return _frustum;
}

// Returns pixels with y growing upward, and in z the depth along the view direction in world
// units. On an 800-pixel-wide screen, ndc.x = 0.5 gives 600. Behind the camera z is negative and x
// and y come out mirrored, so check z first.
Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Screen& screen = GetEngine().GetScreen();
    const Vec4 clip = ViewProjectionMatrix() * Vec4(world, 1.0f);
    const Vec3 view = Vec3(ViewMatrix() * Vec4(world, 1.0f));
    // In the camera's own plane w is zero; the small value avoids the division by zero.
    const float w = clip.w != 0.0f ? clip.w : 1e-6f;
    const Vec2 ndc = Vec2(clip) / w;
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(screen.width),
            (ndc.y * 0.5f + 0.5f) * static_cast<float>(screen.height), view.z};
}

// Reverses the pixel mapping of WorldToScreenPoint, so 600 of 800 pixels becomes 0.5. The ray
// starts on the near plane, not at the camera's position.
Ray Camera::ScreenPointToRay(Vec2 pixel) const {
    const Screen& screen = GetEngine().GetScreen();
    const Vec2 ndc{pixel.x / static_cast<float>(std::max(screen.width, 1)) * 2.0f - 1.0f,
                   pixel.y / static_cast<float>(std::max(screen.height, 1)) * 2.0f - 1.0f};
    const Mat4 inverse = glm::inverse(ViewProjectionMatrix());
    Vec4 nearPoint = inverse * Vec4(ndc, -1.0f, 1.0f);
    Vec4 farPoint = inverse * Vec4(ndc, 1.0f, 1.0f);
    // The inverse projection leaves w different from 1, so each point needs its own divide before
    // the two are subtracted.
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    return Ray{Vec3(nearPoint), glm::normalize(Vec3(farPoint - nearPoint))};
}

Camera* Camera::Main(Engine& engine) {
    Renderer* renderer = engine.FindSubsystem<Renderer>();
    return renderer ? renderer->MainCamera() : nullptr;
}

void Camera::OnEnable() {
    GetEngine().GetSubsystem<Renderer>().Add(*this);
}

void Camera::OnDisable() {
    // Does nothing when no renderer is found.
    if (Renderer* renderer = GetEngine().FindSubsystem<Renderer>())
        renderer->Remove(*this);
}

void Camera::Deserialize(FieldReader& fields) {
    fields.Read("main", main);
    fields.Read("fieldOfView", fieldOfView);
    fields.Read("nearClipPlane", nearClipPlane);
    fields.Read("farClipPlane", farClipPlane);
    fields.Read("backgroundColor", backgroundColor);
    fields.Read("skyColor", skyColor);
    // Must stand between the two reads: fog takes the loaded background colour unless the file
    // gives its own.
    fogColor = backgroundColor;
    fields.Read("fogColor", fogColor);
    fields.Read("fogStart", fogStart);
    fields.Read("fogEnd", fogEnd);
    if (fields.Has("depthTextureMode"))
        depthTextureMode = ReadDepthTextureMode(fields, "depthTextureMode");
    // The projection uses the tangent of half the angle, which is 0 at 0 degrees and unbounded at
    // 180.
    if (fieldOfView <= 0.0f || fieldOfView >= 180.0f)
        fields.Fail("fieldOfView", "expected degrees between 0 and 180");
    if (nearClipPlane <= 0.0f || farClipPlane <= nearClipPlane)
        fields.Fail("farClipPlane", "expected 0 < nearClipPlane < farClipPlane");
}

}  // namespace engine::render
