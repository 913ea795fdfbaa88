/*
 * Runs characters from the game's templates through fixed physics steps and checks how they hop,
 * get eliminated, punch, change skins and names, and cast a shadow. Parameterised suites cover the
 * hop, the elimination height and the punch's reach; single tests cover the rest. A test typically
 * spawns a character, changes its surroundings or its skin, steps the engine, and then reads the
 * rigidbody, the child objects or the effects in the scene. Skin and name changes are read back
 * without a step, since they have to take effect within the call.
 */
#include <vector>

#include <gtest/gtest.h>

#include "core/data/static/resource_static_data.hpp"
#include "core/utils/scene_object_utils.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/render/window.hpp"
#include "engine/vehicle/vehicle_motor.hpp"
#include "game/level/character.hpp"
#include "game/level/character_shadow_placer.hpp"
#include "game/level/punch_animation_event_proxy.hpp"
#include "tests/game/level/character_fixture.hpp"

namespace hexfall::test {
namespace {

using vinto::core::Utils::SceneObjectUtils;
using vinto::game::Level::Character;

class CharacterTest : public CharacterFixture {
  protected:
    // Returns the first child of the named container, or null if the container is missing or
    // empty. After a skin change this is the new model only because the old one is destroyed
    // within the same call.
    static engine::Object* Child(Character& character, const char* container) {
        engine::Transform* found =
            SceneObjectUtils::FindDescendentTransform(&character.GetTransform(), container);
        return found && found->ChildCount() > 0 ? &found->GetChild(0)->GetGameObject() : nullptr;
    }
    // Looked up afresh on each call because a new text skin replaces the object that holds the
    // mesh; a reference kept from before the change would dangle. There is no null check, so the
    // template must have a text in this container.
    static engine::render::TextMesh& NameText(Character& character) {
        return *SceneObjectUtils::FindDescendentTransform(&character.GetTransform(),
                                                          "TextSkinContainer")
                    ->GetGameObject()
                    .GetComponentInChildren<engine::render::TextMesh>(true);
    }
};

struct HopCase {
    const char* name;
    bool jumpBooster;
    bool skinChangedAfterBooster;
    // Halving both hop and gravity keeps the time to the top at about 0.82 s (8 / 9.81 or 4 /
    // 4.905) but halves the height, from about 3.26 m to 1.63 m.
    float hop;      // m/s added when the ground goes
    float gravity;  // m/s² the fall then has
};

void PrintTo(const HopCase& c, std::ostream* os) {
    *os << c.name;
}

class CharacterHopTest : public CharacterTest, public ::testing::WithParamInterface<HopCase> {};

TEST_P(CharacterHopTest, HopsOnceWhenTheTileUnderItGoes) {
    const HopCase& c = GetParam();
    engine::Object& tile = Tile({0.0f, 10.0f, 0.0f});
    Character& character = Spawn("BotCharacter", {0.0f, 10.0f + kRadius, 0.0f});
    if (c.jumpBooster)
        character.SetJumpBoost(true);
    // The skin comes after the booster on purpose: the boosted hop and gravity must survive a
    // change of skin.
    if (c.skinChangedAfterBooster)
        character.SetSkinResourceStaticData(&Resource("Skin_Robot"));
    auto& body = Body(character);
    // These 1.2 s on the tile let the character settle, so the hop measured later comes from
    // losing the ground and not from the spawn.
    Steps(60);
    EXPECT_TRUE(character.IsGrounded());
    EXPECT_NEAR(body.Velocity().y, 0.0f, 0.05f) << "standing still never hops";

    // The tile is gone before the next step starts, so vy[0] belongs to the first step without
    // ground.
    engine->DestroyImmediate(tile);
    std::vector<float> vy;
    for (int i = 0; i < 40; ++i) {
        Steps(1);
        vy.push_back(body.Velocity().y);
    }
    // The first step without ground adds the hop, then the character only falls.
    EXPECT_NEAR(vy[0], c.hop - c.gravity * kStep, 0.02f);
    // Each further step must take off gravity × 0.02 s, 0.1962 m/s plain or 0.0981 m/s boosted. A
    // second hop would break one of these differences.
    for (std::size_t i = 1; i < vy.size(); ++i)
        EXPECT_NEAR(vy[i] - vy[i - 1], -c.gravity * kStep, 0.005f) << "step " << i;
    EXPECT_FALSE(character.IsGrounded());
}

INSTANTIATE_TEST_SUITE_P(Boosters, CharacterHopTest,
                         ::testing::Values(HopCase{"Plain", false, false, 8.0f, 9.81f},
                                           HopCase{"JumpBooster", true, false, 4.0f, 9.81f / 2.0f},
                                           HopCase{"JumpBoosterThenNewSkin", true, true, 4.0f,
                                                   9.81f / 2.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct HeightCase {
    const char* name;
    float height;
    bool onScreen;
    bool eliminated;
};

void PrintTo(const HeightCase& c, std::ostream* os) {
    *os << c.name;
}

class CharacterEliminationTest : public CharacterTest,
                                 public ::testing::WithParamInterface<HeightCase> {};

TEST_P(CharacterEliminationTest, GoesAtHeightZeroOrBelowReportingOnce) {
    const HeightCase& c = GetParam();
    // The off-screen case simply has no camera. The target is height 0 instead of the fixture's
    // default of 10, because the splash appears down there.
    if (c.onScreen)
        Camera({0.0f, 0.0f, 0.0f});
    Character& character = Spawn("BotCharacter", {2.0f, c.height, 3.0f});
    character.SetSkinResourceStaticData(&Resource("Skin_Classic"));
    // Elimination destroys the character, so after the step the test relies on this handle and on
    // the values the listener copied.
    const engine::Ref<engine::Object> handle(&character.GetGameObject());
    int reports = 0;
    // None of the eliminated cases uses -1 as its height, so a listener that was not called cannot
    // pass the comparison below.
    float heightSeen = -1.0f;
    character.OnDead.Subscribe([&](Character& dead) {
        ++reports;
        heightSeen = dead.GetTransform().Position().y;  // still there while listeners run
    });
    // One step of gravity lowers a resting body by about 9.81 × 0.02², or 0.004 m, so the case at
    // 0.01 is still above zero here and falls through during the later steps.
    Steps(1);
    EXPECT_EQ(reports, c.eliminated ? 1 : 0);
    EXPECT_EQ(static_cast<bool>(handle), !c.eliminated);
    if (c.eliminated) {
        // Exact equality holds only if the height is checked before gravity moves the body in that
        // step; otherwise a start at 0 would be reported slightly below 0.
        EXPECT_EQ(heightSeen, c.height);
    }
    const auto effects = engine->FindObjectsOfType<engine::render::ParticleSystem>();
    int splashes = 0;
    for (auto* effect : effects)
        if (effect->GetGameObject().name == "DeathEffect") {
            ++splashes;
            // The splash takes x and z from the character but lies at height 0, also for the one
            // eliminated at -3.
            EXPECT_EQ(effect->GetTransform().Position(), engine::Vec3(2.0f, 0.0f, 3.0f));
        }
    EXPECT_EQ(splashes, c.eliminated && c.onScreen ? 1 : 0);
    Steps(5);  // one report, ever (the one just above 0 has fallen through by now)
    EXPECT_EQ(reports, 1);
}

INSTANTIATE_TEST_SUITE_P(Heights, CharacterEliminationTest,
                         ::testing::Values(HeightCase{"AtZeroOnScreen", 0.0f, true, true},
                                           HeightCase{"AtZeroOffScreen", 0.0f, false, true},
                                           HeightCase{"BelowZero", -3.0f, true, true},
                                           HeightCase{"JustAbove", 0.01f, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PunchCase {
    const char* name;
    engine::Vec3 other;  // where the other character stands, relative to the puncher
    bool shoved;
};

void PrintTo(const PunchCase& c, std::ostream* os) {
    *os << c.name;
}

class CharacterPunchTest : public CharacterTest, public ::testing::WithParamInterface<PunchCase> {};

TEST_P(CharacterPunchTest, ShovesOnlyTheCharacterInFront) {
    const PunchCase& c = GetParam();
    Floor(3);
    const engine::Vec3 at{0.0f, 10.0f + kRadius, 0.0f};
    Character& puncher = Spawn("BotCharacter", at);
    Character& other = Spawn("BotCharacter", at + c.other);
    Steps(5);
    // The starting velocity tells replacing from adding: a shove that replaces it gives (0, 0,
    // 10), while one that added to it would give (0.3, 0, 10.2).
    Body(other).SetVelocity({0.3f, 0.0f, 0.2f});
    const engine::Vec3 before = Body(other).Velocity();
    // The skin's animation reaches the character through the proxy on the model.
    Child(puncher, "SkinContainer")
        ->GetComponent<vinto::game::Level::PunchAnimationEventProxy>()
        ->Punch();
    // Read without a step in between, so friction and contacts cannot alter the velocity and the
    // characters out of reach can be compared exactly.
    const engine::Vec3 after = Body(other).Velocity();
    if (c.shoved) {
        // Replaced, not added to: forward × 700 N·s on 70 kg.
        EXPECT_NEAR(after.x, 0.0f, 1e-4f);
        EXPECT_NEAR(after.y, 0.0f, 1e-4f);
        EXPECT_NEAR(after.z, 10.0f, 1e-3f);
    } else {
        EXPECT_EQ(after, before);
    }
    // The puncher gets no recoil along its own forward axis.
    EXPECT_EQ(Body(puncher).Velocity().z, 0.0f);
}

// Two spheres of radius 0.4 touch at 0.8, so 0.85 is close without overlapping. The slightly aside
// case is about 27 degrees off the heading. On the fixture's grid 1.732 is the centre of the
// neighbouring tile, and 3.0 lies two rows of 1.5 ahead.
INSTANTIATE_TEST_SUITE_P(
    Places, CharacterPunchTest,
    ::testing::Values(PunchCase{"InFront", {0.0f, 0.0f, 0.85f}, true},
                      PunchCase{"InFrontSlightlyAside", {0.4f, 0.0f, 0.8f}, true},
                      PunchCase{"Behind", {0.0f, 0.0f, -0.85f}, false},
                      PunchCase{"OnTheNextTileAside", {1.732f, 0.0f, 0.0f}, false},
                      PunchCase{"TwoTilesAhead", {0.0f, 0.0f, 3.0f}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterTest, ThePunchAnimationStrikesWhileTheCharacterMayMove) {
    Floor(3);
    const engine::Vec3 at{0.0f, 10.0f + kRadius, 0.0f};
    Character& puncher = Spawn("BotCharacter", at, true);
    // Without its motor the puncher stays in place although it may move, so the other character
    // remains within reach until the strike.
    puncher.GetGameObject().GetComponent<engine::vehicle::VehicleMotor>()->SetEnabled(false);
    Character& other = Spawn("BotCharacter", at + engine::Vec3(0.0f, 0.0f, 0.85f));
    float fastest = 0.0f;
    for (int i = 0; i < 70; ++i) {  // a little over one 1.2 s cycle
        Steps(1);
        // The peak is kept because the shoved body may slow down again before the loop ends. The
        // limit of 9 below the full 10 m/s leaves room for losses within the step of the strike.
        fastest = std::max(fastest, Body(other).Velocity().z);
    }
    EXPECT_GT(fastest, 9.0f);

    // A character waiting for the start does not punch.
    puncher.Moveable = false;
    Steps(50);
    // The earlier shove carried the other character away, so it is put back in reach and stopped;
    // any speed seen from here on would come from a new strike.
    Body(other).GetTransform().SetPosition(puncher.GetTransform().Position() +
                                           engine::Vec3(0.0f, 0.0f, 0.85f));
    Body(other).SetVelocity(engine::Vec3(0.0f));
    fastest = 0.0f;
    for (int i = 0; i < 70; ++i) {
        Steps(1);
        fastest = std::max(fastest, Body(other).Velocity().z);
    }
    // Not zero, so that a slight push from settling or contact does not fail the test, yet far
    // below the 10 m/s of a punch.
    EXPECT_LT(fastest, 1.0f);
}

TEST_F(CharacterTest, SettingTheSameSkinAgainDoesNothing) {
    Camera();
    Character& character = Spawn("UserCharacter", {0.0f, 10.0f + kRadius, 0.0f});
    Steps(5);
    character.SetSkinResourceStaticData(&Resource("Skin_Tiger"));
    engine::Object* model = Child(character, "SkinContainer");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->name, "Skin_Tiger");
    EXPECT_EQ(character.SkinRenderer()->GetGameObject().name, "Body");
    // A pending start effect is the sign that a skin was really applied. It is due after 0.05 s,
    // so the five steps of 0.02 s that follow use it up and a repeated call could be noticed.
    EXPECT_TRUE(character.IsInvoking(&Character::CreateStartEffect));
    Steps(5);
    EXPECT_FALSE(character.IsInvoking(&Character::CreateStartEffect));

    // The handle shows that the model itself survived; comparing pointers alone could be fooled by
    // a new object at the same address.
    const engine::Ref<engine::Object> kept(model);
    character.SetSkinResourceStaticData(&Resource("Skin_Tiger"));
    EXPECT_TRUE(kept);
    EXPECT_EQ(Child(character, "SkinContainer"), model);
    EXPECT_FALSE(character.IsInvoking(&Character::CreateStartEffect));

    character.SetSkinResourceStaticData(&Resource("Skin_Ghost"));
    // The old model is gone without a step having run, so two skins are not in the container
    // together.
    EXPECT_FALSE(kept);
    EXPECT_EQ(Child(character, "SkinContainer")->name, "Skin_Ghost");
}

TEST_F(CharacterTest, ANewSkinIsShownWithTheStartEffectWhenOnScreen) {
    Camera();
    Character& character = Spawn("UserCharacter", {0.0f, 10.0f + kRadius, 0.0f});
    character.SetSkinResourceStaticData(&Resource("Skin_Lava"));
    // Counts afresh on each call, by object name, so other particle systems in the scene do not
    // matter.
    auto startEffects = [&] {
        int count = 0;
        for (auto* effect : engine->FindObjectsOfType<engine::render::ParticleSystem>())
            count += effect->GetGameObject().name == "StartEffect";
        return count;
    };
    // At 0.02 s the 0.05 s delay is still running; the three steps after it bring the time to 0.08
    // s.
    Steps(1);
    EXPECT_EQ(startEffects(), 0);
    Steps(3);  // 0.05 s later
    EXPECT_GE(startEffects(), 1);
}

TEST_F(CharacterTest, TextSkinsTakeTheNameColourUnlessTheirFaceIsColoured) {
    Character& character = Spawn("UserCharacter", {0.0f, 10.0f, 0.0f});
    // Taken before a text skin is applied, as the later skins bring meshes with colours of their
    // own.
    const engine::Color templateColour = NameText(character).color;
    character.SetName("Лёха");
    EXPECT_EQ(NameText(character).text, "Лёха");

    character.SetTextSkinResourceStaticData(&Resource("Text_Neon"));
    EXPECT_EQ(Child(character, "TextSkinContainer")->name, "Text_Neon");
    // The new skin's mesh knows nothing of the name, so the character has to write it again after
    // the swap.
    EXPECT_EQ(NameText(character).text, "Лёха");
    // A face colour other than white marks a coloured skin, and such a skin keeps its own text
    // colour instead of taking the character's.
    EXPECT_NE(NameText(character).faceColor, (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(NameText(character).color, (engine::Color{1, 1, 1, 1}));  // the template's own

    character.SetTextSkinResourceStaticData(&Resource("Text_Plain"));
    EXPECT_EQ(NameText(character).color, templateColour);
    character.SetName("小龙");
    EXPECT_EQ(NameText(character).text, "小龙");
}

TEST_F(CharacterTest, ThePlayersNameTagStaysOnTopWhateverTheTextSkin) {
    Character& player = Spawn("UserCharacter", {0.0f, 10.0f, 0.0f});
    Character& bot = Spawn("BotCharacter", {3.0f, 10.0f, 0.0f});
    // Both wear the same text skin, so a difference in screen fit must come from the character and
    // not from the skin.
    for (Character* c : {&player, &bot})
        c->SetTextSkinResourceStaticData(&Resource("Text_Neon"));
    // Fetched after the skin change, since the settings must be present on the mesh the skin
    // brought in.
    const auto& fit = NameText(player).screenFit;
    EXPECT_TRUE(fit.declutter);
    EXPECT_GT(fit.minHeight, 0.0f);
    EXPECT_GT(fit.maxHeight, fit.minHeight);
    EXPECT_GT(fit.priority, NameText(bot).screenFit.priority);
}

TEST_F(CharacterTest, TheShadowLiesOnTheNearestFloorBelowWithinReach) {
    if (!engine::render::Window::DisplayAvailable())
        GTEST_SKIP() << "no display (run under xvfb-run): a shadow is only placed in a window";
    engine::render::WindowSettings settings;
    settings.width = 64;
    settings.height = 36;
    settings.hidden = true;
    settings.vsync = false;
    // The window is hidden and tiny because only its presence matters: with one, the placer moves
    // the shadow. It is added before the character is spawned.
    engine->AddSubsystem(std::make_unique<engine::render::Window>(*engine, settings));
    Tile({0.0f, 10.0f, 0.0f});
    Tile({6.0f, 0.5f, 0.0f});  // 9.9 below the character's centre
    Character& character = Spawn("BotCharacter", {0.0f, 10.0f + kRadius, 0.0f});
    auto& body = Body(character);
    // With gravity on, the character would start to fall wherever it has no tile close below, and
    // the distances tested here would no longer hold.
    body.SetUseGravity(false);
    auto* placer =
        character.GetGameObject().GetComponent<vinto::game::Level::CharacterShadowPlacer>();
    engine::Object& shadow = *placer->Target;
    Steps(2);
    EXPECT_TRUE(shadow.ActiveSelf());
    // The shadow is expected 0.01 above the tile's top face: 10.01 here and 0.51 over the lower
    // tile.
    EXPECT_NEAR(shadow.GetTransform().Position().y, 10.01f, 0.01f);

    body.GetTransform().SetPosition({6.0f, 10.0f + kRadius, 0.0f});  // over the lower tile
    Steps(2);
    EXPECT_TRUE(shadow.ActiveSelf());
    EXPECT_NEAR(shadow.GetTransform().Position().y, 0.51f, 0.01f);

    body.GetTransform().SetPosition({20.0f, 10.0f + kRadius, 0.0f});  // nothing below
    Steps(2);
    EXPECT_FALSE(shadow.ActiveSelf());
    body.GetTransform().SetPosition({6.0f, 20.0f, 0.0f});  // 19.5 above: beyond its 14 m reach
    Steps(2);
    EXPECT_FALSE(shadow.ActiveSelf());
}

TEST_F(CharacterTest, HeadlessTheShadowIsLeftAlone) {
    Tile({0.0f, 10.0f, 0.0f});
    // Starts beside the tile and is then moved over it, a change that would make the placer act if
    // there were a window.
    Character& character = Spawn("BotCharacter", {3.0f, 10.0f + kRadius, 0.0f});
    Body(character).SetUseGravity(false);
    auto* placer =
        character.GetGameObject().GetComponent<vinto::game::Level::CharacterShadowPlacer>();
    engine::Object& shadow = *placer->Target;
    const bool shown = shadow.ActiveSelf();
    const engine::Vec3 where = shadow.GetTransform().LocalPosition();     // it moves with its owner
    character.GetTransform().SetPosition({0.0f, 10.0f + kRadius, 0.0f});  // over the tile
    Steps(2);
    EXPECT_EQ(shadow.ActiveSelf(), shown);
    EXPECT_EQ(shadow.GetTransform().LocalPosition(), where);
}

TEST_F(CharacterTest, ABotIsDressedWhileStillInactive) {
    engine::Object& bot = engine->Instantiate(
        *engine->GetResources().LoadTemplate("Prefabs/Characters/BotCharacter"));
    // The template has to start out inactive, or the calls below would not show that dressing
    // works before activation.
    ASSERT_FALSE(bot.ActiveSelf());
    auto& character = *bot.GetComponent<Character>();
    character.SetName("Kraken");
    character.SetSkinResourceStaticData(&Resource("Skin_Bumblebee"));
    EXPECT_EQ(Child(character, "SkinContainer")->name, "Skin_Bumblebee");
    EXPECT_EQ(NameText(character).text, "Kraken");
    bot.SetActive(true);
    // Activation must leave the skin chosen beforehand in place, with its renderer known to the
    // character.
    EXPECT_EQ(character.SkinRenderer()->GetGameObject().name, "Body");
}

}  // namespace
}  // namespace hexfall::test
