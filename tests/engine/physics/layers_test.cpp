// The layer matrix decides what meets what, in both directions; queries pick layers by mask.
#include <fstream>

#include "engine/core/asset_error.hpp"
#include "engine/core/resources.hpp"
#include "tests/engine/physics/physics_fixture.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {
namespace {

using engine::Vec3;
using engine::physics::LayerBit;
using engine::physics::PhysicsSettings;
namespace Layers = engine::physics::Layers;

// Reads the settings file the game ships with, not a copy made for the tests. The path is passed
// along as the name that errors report.
PhysicsSettings GameSettings() {
    const auto file = AssetDir() / "Resources" / "PhysicsSettings.json";
    return PhysicsSettings::FromJson(engine::Resources::ParseFile(file), file.string());
}

TEST(PhysicsSettingsTest, GameFileLetsCharactersMeetWhatTheyShould) {
    const PhysicsSettings settings = GameSettings();
    struct Pair {
        int a, b;
        bool collide;
    };
    const Pair pairs[] = {
        {Layers::CHARACTER, Layers::CELL, true},
        {Layers::CHARACTER, Layers::CHARACTER, true},
        {Layers::CHARACTER, Layers::WATER, true},
        {Layers::CHARACTER, Layers::BOOSTER, true},
        {Layers::BOOSTER, Layers::CELL, false},
        {Layers::CELL, Layers::CELL, false},
        {Layers::IGNORE_ALL, Layers::CHARACTER, false},
        {Layers::IGNORE_ALL, Layers::Default, false},
    };
    // Checks each pair in both orders, because the matrix keeps a row per layer and a one-sided
    // entry would otherwise go unnoticed.
    for (const Pair& p : pairs) {
        EXPECT_EQ(settings.Collides(p.a, p.b), p.collide) << p.a << " with " << p.b;
        EXPECT_EQ(settings.Collides(p.b, p.a), p.collide) << p.b << " with " << p.a;
    }
    EXPECT_EQ(settings.gravity, Vec3(0, -9.81f, 0));
    EXPECT_EQ(settings.LayerFromName("CELL"), Layers::CELL);
}

// Each case has one fault: a vector with two numbers, a layer number of 40, an unknown layer as a
// row, and an unknown layer inside a row. In the last the error names the row, collisions.CELL,
// not the entry LAVA.
TEST(PhysicsSettingsTest, FaultyFilesNameTheField) {
    struct Case {
        const char* json;
        const char* field;
    };
    const Case cases[] = {
        {R"({"gravity": [0, -9.81]})", "gravity"},
        {R"({"layers": {"LAVA": 40}})", "layers.LAVA"},
        {R"({"collisions": {"LAVA": ["CELL"]}})", "collisions.LAVA"},
        {R"({"collisions": {"CELL": ["CHARACTER", "LAVA"]}})", "collisions.CELL"},
    };
    for (const Case& c : cases) {
        try {
            PhysicsSettings::FromJson(nlohmann::json::parse(c.json), "PhysicsSettings.json");
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const engine::AssetError& e) {
            EXPECT_EQ(e.field, c.field) << c.json;
            EXPECT_EQ(e.file, "PhysicsSettings.json");
        }
    }
}

// No world is added here: the engine makes its own from the asset folder in its config.
TEST(PhysicsSettingsTest, WorldReadsTheEnginesSettingsFile) {
    engine::EngineConfig config;
    config.assetDir = AssetDir();
    engine::Engine engine(config);
    auto& world = engine.GetSubsystem<engine::physics::PhysicsWorld>();
    EXPECT_FALSE(world.Settings().Collides(Layers::BOOSTER, Layers::CELL));
    EXPECT_TRUE(world.Settings().Collides(Layers::CHARACTER, Layers::CELL));
}

/// A sphere dropped onto a tile whose layers the matrix may keep apart.
class LayerMatrixTest : public PhysicsTest {
  public:
    // The sphere starts with its lowest point 0.1 above the tile. Thirty steps of 0.02 s are 0.6
    // s, in which a free fall covers about 1.8, so a sphere that passes through ends well below
    // the top, while one that rests keeps its centre about 0.5 above it. Tiles and spheres stay in
    // the world, so each call needs a place of its own.
    bool Rests(int sphereLayer, int tileLayer, Vec3 at) {
        Tile(at).SetLayer(tileLayer);
        auto& sphere = Sphere(at + Vec3(0, 0.6f, 0), 0.5f, sphereLayer);
        Steps(30);
        return sphere.Position().y > at.y;
    }
};

TEST_F(LayerMatrixTest, LayersMeetOnlyWhenTheMatrixSaysSo) {
    EXPECT_TRUE(Rests(Layers::CHARACTER, Layers::CELL, Vec3(0, 5, 0)));
    EXPECT_FALSE(Rests(Layers::IGNORE_ALL, Layers::CELL, Vec3(10, 5, 0)));
    EXPECT_FALSE(Rests(Layers::CHARACTER, Layers::IGNORE_ALL, Vec3(20, 5, 0)));
}

class AsymmetricMatrixTest : public PhysicsTest {
  public:
    AsymmetricMatrixTest() : PhysicsTest(Settings()) {}
    // Static because it is called to build the argument for the base class, before this object's
    // base exists.
    static PhysicsSettings Settings() {
        PhysicsSettings settings = PhysicsSettings::Defaults();
        // Each assignment replaces a whole row, so layer 1 keeps no other partner from the
        // defaults.
        settings.collisionMatrix[1] = LayerBit(2);  // layer 1 would meet layer 2...
        settings.collisionMatrix[2] = LayerBit(3);  // ...but 2 meets only 3, and 3 meets 2
        settings.collisionMatrix[3] = LayerBit(2);
        return settings;
    }
};

TEST_F(AsymmetricMatrixTest, BothRowsMustAgree) {
    struct Case {
        int sphere, tile;
        bool rests;
    };
    // Row 1 names layer 2 but row 2 does not name layer 1, so that pair passes through whichever
    // of them is on top. Rows 2 and 3 name each other, so they meet.
    const Case cases[] = {{1, 2, false}, {2, 1, false}, {3, 2, true}, {2, 3, true}};
    float x = 0;
    for (const Case& c : cases) {
        // Moves 10 along x for each case, away from the tiles and spheres of earlier ones.
        const Vec3 at(x += 10, 5, 0);
        Tile(at).SetLayer(c.tile);
        auto& sphere = Sphere(at + Vec3(0, 0.6f, 0), 0.5f, c.sphere);
        Steps(30);
        EXPECT_EQ(sphere.Position().y > at.y, c.rests) << c.sphere << " on " << c.tile;
    }
}

TEST_F(LayerMatrixTest, ChangingALayerRefiltersAtTheNextStep) {
    // Either side may change: the resting sphere, or the tile under it (which must wake it).
    for (bool sphereChanges : {true, false}) {
        const Vec3 at(sphereChanges ? 0.0f : 10.0f, 5, 0);
        engine::Object& tile = Tile(at);
        // Placed exactly touching the tile, so it settles without a drop.
        auto& sphere = Sphere(at + Vec3(0, 0.5f, 0));
        Steps(150);  // long enough to fall asleep
        // Confirms that the sphere rested at first; without this, one that had never met the tile
        // would pass the check below.
        ASSERT_GT(sphere.Position().y, at.y);
        (sphereChanges ? sphere.GetGameObject() : tile).SetLayer(Layers::IGNORE_ALL);
        Steps(30);
        // A sleeping body is not simulated, so it falls only if the change of layer woke it and
        // dropped the old contact.
        EXPECT_LT(sphere.Position().y, at.y) << (sphereChanges ? "sphere" : "tile");
    }
}

TEST_F(LayerMatrixTest, QueriesSelectByLayerWhateverTheMatrix) {
    Tile(Vec3(0, 0, 0)).SetLayer(Layers::IGNORE_ALL);
    engine::physics::RaycastHit hit;
    // No step runs between SetLayer and these rays, so queries must see the new layer at once.
    EXPECT_FALSE(world.Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), hit));  // default layers skip it
    EXPECT_TRUE(
        world.Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), hit, 10, LayerBit(Layers::IGNORE_ALL)));
    EXPECT_FALSE(world.Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), hit, 10, LayerBit(Layers::CELL)));
}

}  // namespace
}  // namespace hexfall::test
