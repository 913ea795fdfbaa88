/*
 * Builds scenes from JSON and checks that the resulting render components hold what the text
 * described. The fixture registers the component types first, since the builder has to know the
 * type names it meets. Tests then look the objects up through the renderer, the root list or the
 * main camera, and some step the engine to watch effects end. The last test feeds faulty fields
 * and expects errors that point at them.
 */
#include <nlohmann/json.hpp>

#include "app/component_registration.hpp"
#include "engine/core/asset_error.hpp"
#include "engine/core/scene_builder.hpp"
#include "engine/render/light.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/render_assets.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/render/water_surface.hpp"
#include "tests/engine/render/render_fixture.hpp"

namespace hexfall::test {
namespace {

using nlohmann::json;

class RenderSceneTest : public RenderTest {
  protected:
    // Has to happen before the first Build, which looks up names such as "Camera" among the
    // registered types.
    RenderSceneTest() { RegisterComponents(engine.GetComponentTypes()); }

    // Turns one scene into live objects; Finish must follow BuildScene to complete it. The JSON
    // comes from memory, and no file called test.json is written here. Errors are thrown as
    // AssetError and pass straight through to the caller.
    void Build(const json& scene) {
        engine::SceneBuilder builder(engine, "test.json");
        builder.BuildScene(scene);
        builder.Finish();
    }
};

TEST_F(RenderSceneTest, SceneFilesDescribeCamerasLightsWaterTilesTextAndEffects) {
    // The checks below find objects by their place in this list: CellA is 3, CellB 4, Name 6 and
    // Poof 7. New objects belong at the end, or those indices have to change.
    Build(json::parse(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 10, -10],
       "components": [{"type": "Camera", "fieldOfView": 50, "farClipPlane": 300,
                       "backgroundColor": "#a0c8f0", "fogStart": 20, "fogEnd": 120,
                       "depthTextureMode": "Depth|DepthNormals"}]},
      {"name": "Sun", "rotation": [50, -30, 0],
       "components": [{"type": "DirectionalLight", "intensity": 1.2, "ambientSky": [0.5, 0.6, 0.8]}]},
      {"name": "Water", "components": [{"type": "WaterSurface", "size": [100, 80]}]},
      {"name": "CellA", "components": [
        {"type": "MeshFilter", "mesh": {"primitive": "HexPrism", "height": 0.4}},
        {"type": "MeshRenderer", "material": "Materials/Cell"}]},
      {"name": "CellB", "components": [
        {"type": "MeshFilter", "mesh": {"primitive": "HexPrism", "height": 0.4}},
        {"type": "MeshRenderer", "material": "Materials/Cell"}]},
      {"name": "Ball", "components": [
        {"type": "MeshFilter", "mesh": "Sphere"},
        {"type": "MeshRenderer", "material": {"color": [1, 0, 0, 0.5], "shading": "Transparent"}}]},
      {"name": "Name", "components": [{"type": "TextMesh", "text": "Лёха 小龙", "fontSize": 0.4,
                                       "faceCamera": false}]},
      {"name": "Poof", "components": [{"type": "ParticleSystem", "count": 12, "shape": "Cone",
                                       "playOnAwake": false}]}
    ]})"));
    auto* camera = engine::render::Camera::Main(engine);
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 50.0f);
    EXPECT_FLOAT_EQ(camera->fogColor.g, camera->backgroundColor.g);  // fog defaults to the sky
    // The text joins two flags with a bar, so the second one must survive parsing as well as the
    // first.
    EXPECT_TRUE(engine::render::HasFlag(camera->depthTextureMode,
                                        engine::render::DepthTextureMode::DepthNormals));
    ASSERT_NE(renderer.Light(), nullptr);
    EXPECT_FLOAT_EQ(renderer.Light()->intensity, 1.2f);
    ASSERT_EQ(renderer.Waters().size(), 1u);
    EXPECT_EQ(renderer.Waters()[0]->size, (engine::Vec2{100, 80}));

    auto* a = engine.RootObjects()[3]->GetComponent<engine::render::MeshRenderer>();
    auto* b = engine.RootObjects()[4]->GetComponent<engine::render::MeshRenderer>();
    EXPECT_EQ(a->SharedMaterial(), b->SharedMaterial());  // one material for every tile
    ASSERT_NE(a->SharedMaterial()->texture, nullptr);
    EXPECT_EQ(a->SharedMaterial()->texture->Width(), 15);  // the cell palette
    // Both cells describe their prism separately but with equal values, and must still end up with
    // the same mesh object. With the shared material this is what allows tiles to be drawn in one
    // batch.
    EXPECT_EQ(a->GetDrawnMesh(), b->GetDrawnMesh());
    // Extents are half sizes: a height of 0.4 gives 0.2.
    EXPECT_NEAR(a->WorldBounds().extents.y, 0.2f, 1e-5f);

    auto* text = engine.RootObjects()[6]->GetComponent<engine::render::TextMesh>();
    EXPECT_EQ(text->text, "Лёха 小龙");
    EXPECT_FALSE(text->faceCamera);
    auto* poof = engine.RootObjects()[7]->GetComponent<engine::render::ParticleSystem>();
    EXPECT_EQ(poof->shape, engine::render::ParticleShape::Cone);
    EXPECT_FALSE(poof->IsAlive());
}

TEST_F(RenderSceneTest, WaterTakesItsLookFromTheMaterialOfItsRenderer) {
    Build(json::parse(R"({"objects": [
      {"name": "Plain", "components": [{"type": "WaterSurface", "deepColor": [0, 0, 0.5]}]},
      {"name": "Styled", "components": [{"type": "WaterSurface"},
        {"type": "MeshRenderer", "material": "Materials/Water/Lagoon"}]}
    ]})"));
    // Waters are listed in scene order, so 0 is Plain, which has no renderer and falls back on its
    // own fields.
    const auto plain = renderer.Waters()[0]->CurrentLook();
    EXPECT_FLOAT_EQ(plain.deep.b, 0.5f);
    EXPECT_FLOAT_EQ(plain.opacity, 1.0f);
    auto* styled = renderer.Waters()[1];
    const auto& material =
        *styled->GetGameObject().GetComponent<engine::render::MeshRenderer>()->SharedMaterial();
    // A copy, so it keeps the first material's look for comparison after the swap below.
    auto look = styled->CurrentLook();
    EXPECT_FLOAT_EQ(look.deep.g, material.color.g);
    EXPECT_FLOAT_EQ(look.opacity, material.color.a);
    EXPECT_GT(look.shallow.r, look.deep.r);  // lighter at grazing angles
    // A match swaps the shared material for its area's water.
    styled->GetGameObject().GetComponent<engine::render::MeshRenderer>()->SetSharedMaterial(
        renderer.Assets().LoadMaterial("Materials/Water/Midnight"));
    // The look is worked out from the renderer's present material, so a swap shows without
    // rebuilding the water or running a frame.
    EXPECT_LT(styled->CurrentLook().deep.r, look.deep.r);
    // The object has no MeshFilter and the scene no camera; the renderer merely carries the
    // material for the water.
    EXPECT_FALSE(styled->GetGameObject().GetComponent<engine::render::MeshRenderer>()->IsVisible());
}

TEST_F(RenderSceneTest, EffectTemplatesBurstOnceAndRemoveThemselves) {
    for (const char* path : {"Prefabs/Effects/StartEffect", "Prefabs/Effects/DeathEffect"}) {
        // The last argument is a quaternion with w first, so {1, 0, 0, 0} means no rotation.
        engine::Object& effect =
            engine.Instantiate(*engine.GetResources().LoadTemplate(path), {0, 5, 0}, {1, 0, 0, 0});
        const engine::Ref<engine::Object> handle(&effect);
        auto* burst = effect.GetComponent<engine::render::ParticleSystem>();
        ASSERT_NE(burst, nullptr) << path;
        // Alive before any Tick, so the template itself must start the burst when it is
        // instantiated.
        EXPECT_TRUE(burst->IsAlive()) << path;
        // A particle may start anywhere within the effect's radius, so its height can differ from
        // 5 by that much, plus a little rounding.
        EXPECT_NEAR(burst->Particles().front().position.y, 5.0f, burst->radius + 1e-4f);
        // Up to 2 s are allowed. After the loop the object should be gone, so neither effect nor
        // burst may be touched.
        for (int i = 0; i < 120 && handle; ++i)
            engine.Tick(1.0f / 60.0f);
        EXPECT_FALSE(handle) << path;
    }
}

// One faulty component list as JSON text, with the "Component.field" wording that the error
// message must contain.
struct BadField {
    const char* components;
    const char* field;
};

TEST_F(RenderSceneTest, BadRenderFieldsNameTheComponentAndField) {
    // The cases cover unknown names, a material that can't be found, a wrong value nested inside a
    // material, and a number of the right type but out of range: a field of view of 0.
    const BadField cases[] = {
        {R"([{"type": "MeshFilter", "mesh": "Teapot"}])", "MeshFilter.mesh"},
        {R"([{"type": "MeshRenderer", "material": "Materials/Nowhere"}])", "MeshRenderer.material"},
        {R"([{"type": "MeshRenderer", "material": {"shading": "Glossy"}}])",
         "MeshRenderer.material"},
        {R"([{"type": "Camera", "fieldOfView": 0}])", "Camera.fieldOfView"},
        {R"([{"type": "Camera", "depthTextureMode": "Stencil"}])", "Camera.depthTextureMode"},
        {R"([{"type": "ParticleSystem", "shape": "Donut"}])", "ParticleSystem.shape"},
    };
    for (const auto& c : cases) {
        // The extra pair of braces makes "objects" an array with one object in it; without it
        // nlohmann would read the two pairs as a single object.
        const json scene = {
            {"objects", {{{"name", "Thing"}, {"components", json::parse(c.components)}}}}};
        try {
            Build(scene);
            // Reached only if the faulty scene was built. ADD_FAILURE doesn't stop the loop, so
            // the other cases are still tried.
            ADD_FAILURE() << c.components << " was accepted";
        } catch (const engine::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace hexfall::test
