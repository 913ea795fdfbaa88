/*
 * Emits bursts of particles and simulates them on the CPU. Awake seeds a private generator,
 * OnEnable registers with the renderer and may start the first burst, and Play fills the list that
 * Update then ages, moves and prunes. Size and colour are not stored per particle: SizeOf and
 * ColorOf derive them from age over life when asked.
 */
#include "engine/render/particle_system.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/engine.hpp"
#include "engine/core/field_reader.hpp"
#include "engine/render/renderer.hpp"

namespace engine::render {
namespace {

// The SplitMix64 step: the state advances by a fixed odd constant and the mixing runs on a copy,
// so any seed works, zero included.
std::uint64_t SplitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace

float ParticleSystem::Uniform(float lo, float hi) {
    // Keeps the top 24 bits, which a float holds exactly, so `unit` runs from 0 up to but not
    // including 1.
    const float unit = static_cast<float>(SplitMix(_rng) >> 40) / static_cast<float>(1 << 24);
    return lo + (hi - lo) * unit;
}

Vec3 ParticleSystem::Direction() {
    // Uniform on the sphere, then folded into the shape.
    const float z = Uniform(-1.0f, 1.0f);
    const float a = Uniform(0.0f, 2.0f * std::numbers::pi_v<float>);
    // A uniform height and a uniform angle cover the sphere evenly; the max guards the root
    // against a tiny negative from rounding.
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    Vec3 d{r * std::cos(a), z, r * std::sin(a)};
    switch (shape) {
        case ParticleShape::Sphere:
            break;
        case ParticleShape::Hemisphere:
            d.y = std::abs(d.y);
            break;
        case ParticleShape::Cone: {
            // Drawing the cosine rather than the angle spreads directions evenly over the cap: 35
            // degrees gives a cosMax of about 0.819, so y falls between 0.819 and 1.
            const float cosMax = std::cos(glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)));
            const float y = Uniform(cosMax, 1.0f);
            const float s = std::sqrt(std::max(0.0f, 1.0f - y * y));
            d = {s * std::cos(a), y, s * std::sin(a)};
            break;
        }
    }
    return GetTransform().TransformDirection(d);
}

void ParticleSystem::Awake() {
    // Seeded from where, when and which effect appears, so neighbouring effects differ; the
    // game's shared generator is never drawn from (the particle count depends on quality).
    const Vec3 p = GetTransform().Position();
    _rng = std::hash<float>{}(p.x) ^ (std::hash<float>{}(p.y) << 1) ^
           (std::hash<float>{}(p.z) << 2) ^ (GetEngine().GetTime().frameCount << 17) ^
           reinterpret_cast<std::uintptr_t>(this);
}

void ParticleSystem::OnEnable() {
    GetEngine().GetSubsystem<Renderer>().Add(*this);
    // `_played` survives disabling, so enabling the component again does not repeat the burst.
    if (playOnAwake && !_played)
        Play();
}

void ParticleSystem::OnDisable() {
    if (Renderer* renderer = GetEngine().FindSubsystem<Renderer>())
        renderer->Remove(*this);
}

void ParticleSystem::Play() {
    _played = true;
    float factor = 1.0f;
    if (const Renderer* renderer = GetEngine().FindSubsystem<Renderer>())
        factor = renderer->Quality().Current().particleFactor;
    // A positive count never scales down to nothing: 30 at a factor of 0.6 gives 18, while 1 at
    // 0.35 rounds to 0 and is raised to 1.
    const int n = count <= 0 ? 0 : std::max(1, static_cast<int>(std::lround(count * factor)));
    const Vec3 origin = GetTransform().Position();
    _particles.reserve(_particles.size() + static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        Particle p;
        const Vec3 dir = Direction();
        p.position = origin + dir * Uniform(0.0f, radius);
        p.velocity = dir * Uniform(speed.x, speed.y);
        // The floor keeps life above zero, since SizeOf and ColorOf divide by it.
        p.life = std::max(Uniform(lifetime.x, lifetime.y), 0.01f);
        _particles.push_back(p);
    }
}

void ParticleSystem::Clear() {
    _particles.clear();
}

void ParticleSystem::Update() {
    if (_particles.empty())
        return;
    const float dt = GetTime().deltaTime;
    const Vec3 fall{0.0f, -9.81f * gravity, 0.0f};
    // Stops at zero so that strong drag over a long frame halts a particle instead of reversing
    // it. Drag 1 over 0.02 s keeps 0.98 of the velocity.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    for (Particle& p : _particles) {
        p.age += dt;
        p.velocity = (p.velocity + fall * dt) * keep;
        p.position += p.velocity * dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.life; });
    // Reached only in an update that began with live particles, because of the early return above,
    // so an object that has not emitted yet is not destroyed.
    if (_particles.empty() && destroyWhenDone)
        GetEngine().Destroy(GetGameObject());
}

float ParticleSystem::SizeOf(const Particle& p) const {
    return startSize + (endSize - startSize) * std::clamp(p.age / p.life, 0.0f, 1.0f);
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    return Mix(startColor, endColor, std::clamp(p.age / p.life, 0.0f, 1.0f));
}

void ParticleSystem::Deserialize(FieldReader& fields) {
    fields.Read("count", count);
    fields.Read("lifetime", lifetime);
    fields.Read("speed", speed);
    fields.Read("radius", radius);
    fields.Read("coneAngle", coneAngle);
    if (fields.Has("shape")) {
        // The enum is written as text in the data, so the name is read first and then mapped;
        // without the field the current shape stays.
        std::string name;
        fields.Read("shape", name);
        if (name == "Sphere")
            shape = ParticleShape::Sphere;
        else if (name == "Hemisphere")
            shape = ParticleShape::Hemisphere;
        else if (name == "Cone")
            shape = ParticleShape::Cone;
        else
            fields.Fail("shape", "expected \"Sphere\", \"Hemisphere\" or \"Cone\"");
    }
    fields.Read("startSize", startSize);
    fields.Read("endSize", endSize);
    fields.Read("startColor", startColor);
    fields.Read("endColor", endColor);
    fields.Read("gravity", gravity);
    fields.Read("drag", drag);
    fields.Read("additive", additive);
    fields.Read("playOnAwake", playOnAwake);
    fields.Read("destroyWhenDone", destroyWhenDone);
}

}  // namespace engine::render
