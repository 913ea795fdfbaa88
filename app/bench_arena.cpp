/*
 * Fills a scene with a fixed rendering load and keeps it moving. BuildBenchArena creates the
 * objects once and hands BenchDriver raw pointers to the tiles, the character roots and the
 * camera, so those objects must live as long as the driver updates. From then on
 * BenchDriver::Update does all the work on each engine tick: it moves the characters, then the
 * camera, then recolours a few tiles and now and then starts an effect. Nothing here draws random
 * numbers; the variety comes from remainders of the indices and the frame count.
 */
#include "app/bench_arena.hpp"

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/primitives.hpp"
#include "engine/render/render_assets.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/render/water_surface.hpp"

namespace hexfall {
namespace {

namespace render = engine::render;
using engine::Color;
using engine::Vec3;

constexpr int kFloors = 7;
constexpr int kFloorRadius = 8;  // 1 + 3·8·9 = 217 tiles a floor
constexpr float kFloorGap = 10.0f;
constexpr float kTileHeight = 0.5f;
constexpr float kHexRadius = 0.866f;  // grid spacing
constexpr float kTileRadius = 0.83f;  // a tile leaves a thin gap, as the game's tile does
constexpr int kCharacters = 21;
constexpr float kPi = std::numbers::pi_v<float>;

// The array's size is fixed by kCharacters. If that constant grows without new names, the code
// still compiles, but the added entries are null pointers that end up in TextMesh::text.
const std::array<const char*, kCharacters> kNames = {
    "You",  "Лёха",  "小龙", "さくら", "Jürgen", "Olívia", "Марина", "阿杰", "Kenta", "Zoë", "Дима",
    "美咲", "Mateo", "Ярик", "晓雪",   "Hiro",   "Inês",   "Соня",   "大熊", "Lukas", "ゆい"};

const std::array<Color, 6> kBodyColors = {
    Color{0.98f, 0.45f, 0.36f, 1}, Color{0.33f, 0.70f, 0.98f, 1}, Color{0.99f, 0.80f, 0.30f, 1},
    Color{0.55f, 0.85f, 0.45f, 1}, Color{0.80f, 0.50f, 0.95f, 1}, Color{0.98f, 0.62f, 0.80f, 1}};

// Returns the U of the centre of one of 15 palette columns, three shades to each colour. Color 2
// with shade 1 is column 7, so U is 7.5 / 15 = 0.5.
float ColumnU(int color, int shade) {
    const float delta = 1.0f / 15.0f;
    return delta * 0.5f + delta * static_cast<float>(shade) + delta * static_cast<float>(color * 3);
}

// Creates a drawable child of `parent`. The position is local to that parent, so a character's
// parts follow when Update moves only its root.
engine::Object& Part(engine::Engine& e, const char* name, engine::Transform& parent,
                     const std::shared_ptr<render::Mesh>& mesh,
                     const std::shared_ptr<render::Material>& material, Vec3 position) {
    engine::Object& o = e.CreateObject(name, &parent);
    o.GetTransform().SetLocalPosition(position);
    o.AddComponent<render::MeshFilter>()->SetSharedMesh(mesh);
    o.AddComponent<render::MeshRenderer>()->SetSharedMaterial(material);
    return o;
}

std::shared_ptr<render::Material> Lit(Color c) {
    auto m = std::make_shared<render::Material>();
    m->color = c;
    return m;
}

/// Drives the arena: characters circle on their floors, the camera follows the first one,
/// tiles under characters dip and fade, and every half second someone bursts.
class BenchDriver : public engine::Component {
  public:
    // One character's circular path around the vertical axis through the origin: angle in radians,
    // speed in radians per second with its sign giving the direction, and height as the world y of
    // the root.
    struct Racer {
        engine::Transform* root = nullptr;
        float radius = 0, angle = 0, speed = 0, height = 0;
    };
    std::vector<Racer> racers;
    std::vector<render::MeshFilter*> tiles;
    std::vector<float> fade;  // per tile: V of the palette, 0 coloured ... 1 white
    engine::Transform* camera = nullptr;
    engine::TemplatePtr startEffect;
    engine::TemplatePtr deathEffect;
    float nextBurst = 0.5f;

    void Update() override {
        const float dt = GetTime().deltaTime;
        for (Racer& r : racers) {
            r.angle += r.speed * dt;
            const Vec3 p{std::cos(r.angle) * r.radius, r.height, std::sin(r.angle) * r.radius};
            r.root->SetPosition(p);
            // (-sin, 0, cos) is the direction of travel for a growing angle. A negative speed runs
            // the circle backwards, so the vector is flipped to keep the character facing
            // forwards.
            r.root->SetRotation(engine::LookRotation(
                Vec3{-std::sin(r.angle), 0.0f, std::cos(r.angle)} * (r.speed > 0 ? 1.0f : -1.0f)));
        }
        // Runs after the racers have moved, so the camera aims at this frame's position and does
        // not trail by a frame.
        if (camera && !racers.empty()) {
            const Vec3 target = racers.front().root->Position();
            camera->SetPosition(target + Vec3{0.0f, 7.0f, -9.0f});
            camera->LookAt(target + Vec3{0.0f, 0.5f, 0.0f});
        }
        // A few tiles at a time fade to white over half a second and come back.
        const auto frame = static_cast<std::size_t>(GetTime().frameCount);
        for (std::size_t k = 0; k < 4 && !tiles.empty(); ++k) {
            // The choice of tiles holds for 30 frames, long enough for steps of 1/30 to take a
            // tile from 0 to about 1. With 1,519 tiles, frames 0 to 29 work on tiles 0, 131, 262
            // and 393, and frames 30 to 59 on 37, 168, 299 and 430. A tile already at 1 drops back
            // to 0 on its next visit.
            const std::size_t i = (frame / 30 * 37 + k * 131) % tiles.size();
            fade[i] = fade[i] >= 1.0f ? 0.0f : std::min(1.0f, fade[i] + 1.0f / 30.0f);
            render::Mesh& mesh = tiles[i]->GetMesh();
            mesh.SetUniformUV({mesh.UniformUv().x, fade[i]});
        }
        nextBurst -= dt;
        if (nextBurst <= 0.0f && !racers.empty()) {
            // The timer is reset rather than topped up, so one long frame gives a single burst and
            // not a series of them.
            nextBurst = 0.5f;
            const Racer& r = racers[frame % racers.size()];
            const auto& effect = frame % 2 ? startEffect : deathEffect;
            // The template is dereferenced unchecked, so both effects must be set before the first
            // Update that has racers.
            GetEngine().Instantiate(*effect, r.root->Position(), engine::Quat{1, 0, 0, 0});
        }
    }
};

}  // namespace

void BuildBenchArena(engine::Engine& e) {
    // The renderer must already be installed in the engine, because the cell material comes from
    // its assets.
    render::Renderer& renderer = e.GetSubsystem<render::Renderer>();
    auto cellMaterial = renderer.Assets().LoadMaterial("Materials/Cell");
    auto hex =
        std::make_shared<render::Mesh>(render::primitives::HexPrism(kTileRadius, kTileHeight));

    engine::Object& sun = e.CreateObject("Directional Light");
    sun.GetTransform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    sun.AddComponent<render::DirectionalLight>();

    engine::Object& water = e.CreateObject("Water");
    water.AddComponent<render::WaterSurface>();

    engine::Object& driverObject = e.CreateObject("BenchDriver");
    auto* driver = driverObject.AddComponent<BenchDriver>();

    engine::Object& cameraObject = e.CreateObject("Main Camera");
    cameraObject.tag = "MainCamera";
    auto* camera = cameraObject.AddComponent<render::Camera>();
    camera->fieldOfView = 55.0f;
    camera->backgroundColor = {0.64f, 0.82f, 0.96f, 1.0f};
    camera->skyColor = {0.30f, 0.55f, 0.90f, 1.0f};
    // Fog in the background's colour lets distant floors fade into the backdrop instead of ending
    // at a visible edge.
    camera->fogColor = camera->backgroundColor;
    camera->fogStart = 25.0f;
    camera->fogEnd = 110.0f;
    driver->camera = &cameraObject.GetTransform();

    // Floors: hexagonal discs, each its own colour with random shades.
    for (int f = 0; f < kFloors; ++f) {
        engine::Object& floor = e.CreateObject("Floor" + std::to_string(f));
        const float y = kFloorGap * static_cast<float>(f + 1);
        const int color = f % 5;
        // q and r are axial hex coordinates. The limits on r keep q + r within the radius too,
        // which cuts the square of coordinates down to a hexagon: q = 0 has 17 tiles, q = 8 only
        // the 9 with r from -8 to 0.
        for (int q = -kFloorRadius; q <= kFloorRadius; ++q)
            for (int r = std::max(-kFloorRadius, -q - kFloorRadius);
                 r <= std::min(kFloorRadius, -q + kFloorRadius); ++r) {
                // Puts all neighbours 1.732 apart: (q 1, r 0) lands at x 1.732, z 0, and (q 0, r
                // 1) at x 0.866, z 1.5.
                const float x = kHexRadius * static_cast<float>(2 * q + r);
                const float z = kHexRadius * 1.7320508f * static_cast<float>(r);
                engine::Object& tile =
                    Part(e, "Cell", floor.GetTransform(), hex, cellMaterial, {x, y, z});
                auto* filter = tile.GetComponent<render::MeshFilter>();
                const int shade = static_cast<int>((q * 7 + r * 13 + 99) % 3);
                filter->GetMesh().SetUniformUV({ColumnU(color, shade), 0.0f});
                driver->tiles.push_back(filter);
            }
    }
    // fade runs parallel to tiles, so it is sized after the last tile is added; 0 matches the V
    // each tile has just been given.
    driver->fade.assign(driver->tiles.size(), 0.0f);

    // Characters: a capsule body, a visor, four wheels, a soft shadow and a name.
    auto body = std::make_shared<render::Mesh>(render::primitives::Capsule(0.42f, 1.3f));
    auto visor = std::make_shared<render::Mesh>(render::primitives::Box({0.62f, 0.22f, 0.2f}));
    auto wheel = std::make_shared<render::Mesh>(render::primitives::Cylinder(0.22f, 0.16f, 16));
    auto disc = std::make_shared<render::Mesh>(render::primitives::Cylinder(0.62f, 0.01f, 24));
    auto visorMaterial = Lit({0.16f, 0.18f, 0.24f, 1.0f});
    auto wheelMaterial = Lit({0.22f, 0.22f, 0.26f, 1.0f});
    auto shadowMaterial = std::make_shared<render::Material>();
    shadowMaterial->color = {0.05f, 0.05f, 0.12f, 0.35f};
    shadowMaterial->shading = render::Shading::Transparent;
    for (int i = 0; i < kCharacters; ++i) {
        engine::Object& root = e.CreateObject(std::string("Character") + std::to_string(i));
        const int floor = kFloors - 1 - (i % 3);  // the top three floors
        BenchDriver::Racer racer;
        racer.root = &root.GetTransform();
        // Radii run from 2.5 to 11.7, inside the 12 units from a floor's centre to its outermost
        // row of tiles.
        racer.radius = 2.5f + static_cast<float>(i % 5) * 2.3f;
        // Spreads the characters over three full turns, so 0, 7 and 14 start at the same angle,
        // but i % 3 puts them on different floors.
        racer.angle = static_cast<float>(i) * 2.0f * kPi / kCharacters * 3.0f;
        racer.speed = (i % 2 == 0 ? 1.0f : -1.0f) * (0.5f + 0.05f * static_cast<float>(i % 4));
        racer.height = kFloorGap * static_cast<float>(floor + 1) + kTileHeight * 0.5f;
        driver->racers.push_back(racer);
        engine::Transform& t = root.GetTransform();
        // Each character gets its own body material, while the meshes and the other materials are
        // shared by all.
        Part(e, "Body", t, body, Lit(kBodyColors[i % kBodyColors.size()]), {0, 0.93f, 0});
        Part(e, "Visor", t, visor, visorMaterial, {0, 1.22f, 0.34f});
        for (int w = 0; w < 4; ++w) {
            engine::Object& o = Part(e, "Wheel", t, wheel, wheelMaterial,
                                     {w % 2 == 0 ? -0.44f : 0.44f, 0.22f, w < 2 ? 0.3f : -0.3f});
            // Lays the cylinder on its side so that it stands on its rim; its radius of 0.22
            // equals its height above the root.
            o.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
        }
        Part(e, "Shadow", t, disc, shadowMaterial, {0, 0.02f, 0});
        engine::Object& name = e.CreateObject("Name", &t);
        name.GetTransform().SetLocalPosition({0.0f, 2.25f, 0.0f});
        auto* text = name.AddComponent<render::TextMesh>();
        text->text = kNames[static_cast<std::size_t>(i)];
        text->fontSize = 0.55f;
        text->color = i == 0 ? Color{1.0f, 0.92f, 0.35f, 1.0f} : Color{1, 1, 1, 1};
        text->outlineWidth = 0.08f;
        text->outlineColor = {0.1f, 0.1f, 0.18f, 0.85f};
    }

    driver->startEffect = e.GetResources().LoadTemplate("Prefabs/Effects/StartEffect");
    driver->deathEffect = e.GetResources().LoadTemplate("Prefabs/Effects/DeathEffect");
}

}  // namespace hexfall
