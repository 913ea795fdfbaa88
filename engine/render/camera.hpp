#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/render/frustum.hpp"

namespace engine::render {

/// Which depth textures a camera keeps while rendering (flags; combine with |).
enum class DepthTextureMode : std::uint8_t {
    None = 0,
    Depth = 1,
    DepthNormals = 2,
    MotionVectors = 4,
};
[[nodiscard]] constexpr DepthTextureMode operator|(DepthTextureMode a, DepthTextureMode b) {
    return static_cast<DepthTextureMode>(static_cast<std::uint8_t>(a) |
                                         static_cast<std::uint8_t>(b));
}
[[nodiscard]] constexpr bool HasFlag(DepthTextureMode mode, DepthTextureMode flag) {
    return (static_cast<std::uint8_t>(mode) & static_cast<std::uint8_t>(flag)) != 0;
}

/// A depth texture mode authored as flags 0...7 or names joined by '|' ("Depth|DepthNormals");
/// a bad value fails with the file, object and field named.
[[nodiscard]] DepthTextureMode ReadDepthTextureMode(const FieldReader& fields, const char* field);

/// A straight line from `origin` along the unit vector `direction`.
struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};
};

/// A perspective view from the object's transform, looking along its forward (+z) with its up.
/// Its aspect is engine::Screen's width / height, so the view volume (and every visibility
/// test made against it) is the same with and without a window. The renderer draws the main
/// camera; visibility counts every enabled camera.
class Camera : public Component {
  public:
    /// The game's main camera; so is one whose object is tagged "MainCamera". Without any,
    /// the first enabled camera is the main one.
    bool main = false;
    float fieldOfView = 60.0f;     ///< vertical, degrees
    float nearClipPlane = 0.3f;    ///< world units
    float farClipPlane = 1000.0f;  ///< world units
    Color backgroundColor{0.53f, 0.75f, 0.93f, 1.0f};
    /// The sky overhead: the background blends from backgroundColor at the horizon into this
    /// colour towards the zenith, by its alpha (0 keeps a flat background).
    Color skyColor{0.32f, 0.56f, 0.90f, 0.0f};
    /// Linear distance fog towards `fogColor` between these distances; fogEnd 0 turns it off.
    Color fogColor{0.53f, 0.75f, 0.93f, 1.0f};
    float fogStart = 0.0f;
    float fogEnd = 0.0f;
    DepthTextureMode depthTextureMode = DepthTextureMode::None;

    [[nodiscard]] float Aspect() const;
    [[nodiscard]] Mat4 ViewMatrix() const;
    [[nodiscard]] Mat4 ProjectionMatrix() const;
    [[nodiscard]] Mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }
    /// The view volume; recomputed only after the camera, its settings or the screen changed.
    [[nodiscard]] const Frustum& GetFrustum() const;

    /// Screen pixel (origin bottom-left) and depth in world units in front of the camera (z).
    [[nodiscard]] Vec3 WorldToScreenPoint(Vec3 world) const;
    /// The ray from the camera through a screen pixel (origin bottom-left).
    [[nodiscard]] Ray ScreenPointToRay(Vec2 pixel) const;

    /// The enabled main camera of the engine, or nullptr.
    [[nodiscard]] static Camera* Main(Engine& engine);

    void OnEnable() override;
    void OnDisable() override;
    void Deserialize(FieldReader& fields) override;

  private:
    struct FrustumKey {
        std::uint32_t transformVersion = 0;
        const void* transform = nullptr;
        float fieldOfView = 0, nearClip = 0, farClip = 0, aspect = 0;
        Vec3 position{0.0f};
        bool operator==(const FrustumKey&) const = default;
    };
    mutable std::optional<FrustumKey> _frustumKey;
    mutable Frustum _frustum;
};

}  // namespace engine::render
