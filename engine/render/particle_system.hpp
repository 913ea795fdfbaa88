#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine::render {

/// Where burst particles start and which way they fly.
enum class ParticleShape : std::uint8_t {
    Sphere,      ///< every direction
    Hemisphere,  ///< every direction above the object's horizontal plane
    Cone,        ///< within `coneAngle` of the object's up
};

/// A burst effect: Play() emits `count` particles at once (scaled by the rendering quality's
/// particle factor, at least one), which fly out, slow down, fall, shrink and fade over their
/// lifetime, on game time. Simulated in Update also without a window, with its own random
/// numbers so effects never disturb the game's shared generator.
class ParticleSystem : public Component {
  public:
    int count = 30;
    Vec2 lifetime{0.6f, 1.2f};  ///< seconds, min and max
    Vec2 speed{2.0f, 5.0f};     ///< world units per second, min and max
    float radius = 0.2f;        ///< particles start within this distance of the object
    float coneAngle = 35.0f;    ///< degrees, for ParticleShape::Cone
    ParticleShape shape = ParticleShape::Hemisphere;
    float startSize = 0.35f;  ///< world units
    float endSize = 0.05f;
    Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float gravity = 1.0f;  ///< multiples of 9.81 m/s² downwards
    float drag = 1.0f;     ///< fraction of speed lost per second
    bool additive = false;
    bool playOnAwake = true;
    /// Destroy the object once a burst has died out.
    bool destroyWhenDone = false;

    struct Particle {
        Vec3 position{0.0f};
        Vec3 velocity{0.0f};
        float age = 0.0f;
        float life = 1.0f;
    };

    /// Emits a new burst (adding to particles still alive).
    void Play();
    /// Removes every particle at once.
    void Clear();
    [[nodiscard]] bool IsAlive() const { return !_particles.empty(); }
    [[nodiscard]] const std::vector<Particle>& Particles() const { return _particles; }
    /// Size and colour of a particle now.
    [[nodiscard]] float SizeOf(const Particle& p) const;
    [[nodiscard]] Color ColorOf(const Particle& p) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Deserialize(FieldReader& fields) override;

  private:
    float Uniform(float lo, float hi);
    Vec3 Direction();

    std::vector<Particle> _particles;
    std::uint64_t _rng = 0;
    bool _played = false;
};

}  // namespace engine::render
