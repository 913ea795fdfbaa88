/*
 * Exercises small interface widgets on a headless screen: a resource count, a safe-area panel,
 * text links, an off-screen arrow, a clickable 3D object and a mouse cursor. The fixture supplies
 * the engine, a registry with the player record, and helpers that turn a press or release into one
 * frame each. Most tests add a widget, change the record, screen, pointer or scene, and then
 * compare the visible result, either at once or after a frame. The last test builds the widgets
 * from a JSON template instead, to check that authored field names reach the same members.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/component_registration.hpp"
#include "core/data/dynamic/dynamic_data_container.hpp"
#include "core/managers/game_manager.hpp"
#include "core/ui/widgets/canvas_safe_area_resizer.hpp"
#include "core/ui/widgets/mouse_cursor.hpp"
#include "core/ui/widgets/object_button.hpp"
#include "core/ui/widgets/offscreen_indicator.hpp"
#include "core/ui/widgets/resource_counter.hpp"
#include "core/ui/widgets/text_links_handler.hpp"
#include "engine/core/asset_error.hpp"
#include "engine/core/cursor.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/template.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {
namespace {

using vinto::core::Data::Dynamic::DynamicDataContainer;
using vinto::core::Managers::GameManager;
using namespace vinto::core::UI;

/// A headless 1080 × 1920 screen (canvas scale 1) with a registry holding the player record.
class WidgetsTest : public ::testing::Test {
  protected:
    WidgetsTest() : engine(Config()) {
        engine.GetScreen().width = 1080;
        engine.GetScreen().height = 1920;
        engine.GetScreen().safeArea = {0, 0, 1080, 1920};
        auto* registry = engine.CreateObject("GM").AddComponent<GameManager>();
        auto container = std::make_unique<DynamicDataContainer>();
        // The pointer is taken before the container moves into the registry. It stays valid
        // because moving a unique_ptr hands over ownership without moving the object.
        god = &container->God();
        registry->AddManager(std::move(container));
    }
    static engine::EngineConfig Config() {
        engine::EngineConfig config;
        config.assetDir = AssetDir();
        return config;
    }

    void Frame() {
        engine.Tick(0.025f);  // at least one physics step per frame
        // Comes after the tick, so the press or release set by the helpers is seen by that frame
        // before the input is reset for the next one.
        engine.GetInput().BeginFrame();
    }
    // The button stays held after this returns, so frames run before Release count as holding.
    void Press(engine::Vec2 p) {
        auto& in = engine.GetInput();
        in.pointerPresent = true;
        in.pointerPosition = p;
        in.pointerPressed = in.pointerHeld = true;
        Frame();
    }
    // The pointer moves and lets go in the same frame, so a release elsewhere needs no separate
    // move.
    void Release(engine::Vec2 p) {
        auto& in = engine.GetInput();
        in.pointerPosition = p;
        in.pointerHeld = false;
        in.pointerReleased = true;
        Frame();
    }
    void Click(engine::Vec2 p) {
        Press(p);
        Release(p);
    }

    engine::Object& MakeCanvas(int sortingOrder = 0) {
        engine::Object& object = engine.CreateObject("Canvas");
        object.AddComponent<engine::ui::RectTransform>();
        object.AddComponent<engine::ui::Canvas>()->sortingOrder = sortingOrder;
        return object;
    }
    /// An element covering `rect` (canvas units, from the bottom-left corner).
    engine::Object& MakeElement(engine::Object& parent, const std::string& name,
                                engine::Rect rect) {
        engine::Object& object = engine.CreateObject(name, &parent.GetTransform());
        auto* t = object.AddComponent<engine::ui::RectTransform>();
        // With anchors and pivot at the parent's bottom-left corner, position and size are plain
        // offsets. At canvas scale 1 they equal screen pixels, so an element at y 1000 with height
        // 120 is clicked in its middle at y 1060.
        t->anchorMin = t->anchorMax = t->pivot = engine::Vec2(0.0f);
        t->anchoredPosition = {rect.x, rect.y};
        t->sizeDelta = {rect.width, rect.height};
        return object;
    }

    // Constructed before the engine and destroyed after it, so messages from the engine's whole
    // life can be captured.
    LogCapture logs;
    engine::Engine engine;
    vinto::core::Data::Dynamic::User::UserData* god = nullptr;
};

// ResourceCounter --------------------------------------------------------------------------------

TEST_F(WidgetsTest, ResourceCounterFollowsThePlayerRecordWhileEnabled) {
    god->SetResourceAmount("Coin", 120);
    engine::Object& canvas = MakeCanvas();
    engine::Object& counter = MakeElement(canvas, "Coins", {0, 0, 200, 80});
    auto* label = counter.AddComponent<engine::ui::Text>();
    // The object is inactive while the widget is set up, so its first activation already finds the
    // label and resource name in place.
    counter.SetActive(false);
    auto* component = counter.AddComponent<ResourceCounter>();
    component->Field = label;
    component->ResourceIdent = "Coin";
    counter.SetActive(true);
    EXPECT_EQ(label->GetText(), "120");

    // Adding an item is a different route into the record than setting an amount, and it must
    // notify the counter too: 120 + 5 = 125.
    god->AddItemAmount(vinto::core::Data::Static::Chest::ChestPartItemType::Resource, "Coin", 5);
    EXPECT_EQ(label->GetText(), "125");
    god->SetResourceAmount("Gem", 3);  // another resource: the count is written again, unchanged
    EXPECT_EQ(label->GetText(), "125");
    god->SetResourceAmount("Coin", 0);  // without HideOnZero zero is shown
    EXPECT_EQ(label->GetText(), "0");
    EXPECT_TRUE(counter.ActiveSelf());

    counter.SetActive(false);
    god->SetResourceAmount("Coin", 40);
    EXPECT_EQ(label->GetText(), "0");  // not following while disabled
    // Activation reads the current amount, so the 40 set while the counter was off appears without
    // a further change.
    counter.SetActive(true);
    EXPECT_EQ(label->GetText(), "40");
}

TEST_F(WidgetsTest, ResourceCounterWithHideOnZeroHidesAndStopsFollowing) {
    engine::Object& counter = engine.CreateObject("Gems");
    auto* label =
        engine.CreateObject("Label", &counter.GetTransform()).AddComponent<engine::ui::Text>();
    counter.SetActive(false);
    auto* component = counter.AddComponent<ResourceCounter>();
    component->Field = label;
    component->ResourceIdent = "Gem";
    component->HideOnZero = true;
    // The Gem amount is zero, so the counter writes "0" and then switches its own object off
    // during this very activation.
    counter.SetActive(true);
    EXPECT_FALSE(counter.ActiveSelf());
    EXPECT_EQ(label->GetText(), "0");

    // Hidden, it no longer follows the record: a new amount does not bring it back.
    god->SetResourceAmount("Gem", 7);
    EXPECT_FALSE(counter.ActiveSelf());
    // Turning it on by hand reads the record again; 7 is not zero, so this time it stays visible.
    counter.SetActive(true);
    EXPECT_TRUE(counter.ActiveSelf());
    EXPECT_EQ(label->GetText(), "7");
    // Active again, it follows the record, and reaching zero hides it within this call.
    god->SetResourceAmount("Gem", 0);
    EXPECT_FALSE(counter.ActiveSelf());
}

// CanvasSafeAreaResizer
// -----------------------------------------------------------------------------

TEST_F(WidgetsTest, SafeAreaResizerAnchorsThePanelToTheSafeArea) {
    engine.GetScreen().width = 1080;
    engine.GetScreen().height = 2340;
    // Set before the resizer is added, because the expectations below hold without a frame in
    // between.
    engine.GetScreen().safeArea = {0, 100, 1080, 2100};
    engine::Object& canvas = MakeCanvas();
    engine::Object& panel = engine.CreateObject("SafeArea", &canvas.GetTransform());
    auto* rect = panel.AddComponent<engine::ui::RectTransform>();
    // A stretched rectangle takes its area from its anchors, so moving them is enough to resize
    // the panel.
    rect->Stretch();
    auto* resizer = panel.AddComponent<CanvasSafeAreaResizer>();
    EXPECT_EQ(resizer->Panel.Get(), rect);
    EXPECT_EQ(resizer->LastSafeArea, (engine::Rect{0, 100, 1080, 2100}));
    EXPECT_FLOAT_EQ(rect->anchorMin.x, 0.0f);
    // Anchors are fractions of the screen: the lower edge is 100 / 2340 = 0.042735 and the upper
    // is (100 + 2100) / 2340 = 0.940171.
    EXPECT_NEAR(rect->anchorMin.y, 0.042735f, 1e-5);
    EXPECT_FLOAT_EQ(rect->anchorMax.x, 1.0f);
    EXPECT_NEAR(rect->anchorMax.y, 0.940171f, 1e-5);
    const engine::Rect covered = rect->ScreenRect();
    EXPECT_NEAR(covered.y, 100.0f, 1e-3);
    EXPECT_NEAR(covered.height, 2100.0f, 1e-3);

    // Applied only when the area changes: an unchanged area leaves the anchors alone.
    rect->anchorMin = engine::Vec2(0.25f);
    Frame();
    EXPECT_FLOAT_EQ(rect->anchorMin.x, 0.25f);
    // An inset at the sides instead of top and bottom: the left anchor becomes 40 / 1080, about
    // 0.037, and the vertical anchors return to 0 and 1.
    engine.GetScreen().safeArea = {40, 0, 1000, 2340};
    Frame();
    EXPECT_NEAR(rect->anchorMin.x, 40.0f / 1080.0f, 1e-6);
    EXPECT_FLOAT_EQ(rect->anchorMin.y, 0.0f);
    EXPECT_FLOAT_EQ(rect->anchorMax.y, 1.0f);
}

// TextLinksHandler --------------------------------------------------------------------------------

TEST_F(WidgetsTest, TextLinksHandlerOpensTheClickedLinkThroughTheSystem) {
    std::vector<std::string> opened;
    // Stands in for the system's launcher: it records the address and reports success, so no
    // browser is started.
    engine.GetApplication().urlLauncher = [&](const std::string& address) {
        opened.push_back(address);
        return true;
    };
    engine::Object& canvas = MakeCanvas();
    // Each element spans the full width and is 120 high, at its own y, so the clicks below pick
    // one by adding 60.
    auto add = [&](const std::string& name, float y, const std::string& markup) {
        engine::Object& object = MakeElement(canvas, name, {0, y, 1080, 120});
        object.AddComponent<engine::ui::Text>()->SetText(markup);
        object.AddComponent<TextLinksHandler>();
    };
    add("Privacy", 1000, "<link=\"https://example.com/privacy\">Privacy policy</link>");
    add("Local", 800, "<link=\"file:///etc/passwd\">Local file</link>");
    add("Empty", 600, "<link=\"\">Nothing</link>");
    add("Plain", 400, "No link here");
    Frame();

    Click({540, 1060});  // on the link text
    ASSERT_EQ(opened, std::vector<std::string>{"https://example.com/privacy"});
    Click({20, 1060});  // beside the centred text: no link there
    Click({540, 860});  // refused: not a web or store address
    EXPECT_TRUE(logs.Contains("OpenUrl: refused \"file:///etc/passwd\""));
    // Neither of the last two clicks reaches the launcher, so the list still holds the one address
    // from the first click.
    Click({540, 660});
    Click({540, 460});
    EXPECT_EQ(opened.size(), 1u);
}

// OffscreenIndicator ------------------------------------------------------------------------------

TEST_F(WidgetsTest, OffscreenIndicatorStandsOnItsOwnerAndPointsAtItsTarget) {
    engine::Object& owner = engine.CreateObject("Owner");
    owner.GetTransform().SetPosition({1, 2, 3});
    engine::Object& target = engine.CreateObject("Target");
    target.GetTransform().SetPosition({1, 2, 13});
    auto* indicator = engine.CreateObject("Arrow").AddComponent<OffscreenIndicator>();

    indicator->SetOwner(&owner);
    // The position is taken over inside SetOwner, before any frame has run.
    EXPECT_EQ(indicator->GetTransform().Position(), engine::Vec3(1, 2, 3));
    indicator->SetTarget(&target);
    // From (1, 2, 3) to (1, 2, 13) is ten units along z, so the unit direction is (0, 0, 1).
    EXPECT_NEAR(glm::distance(indicator->GetTransform().Forward(), engine::Vec3(0, 0, 1)), 0.0f,
                1e-5);

    owner.GetTransform().SetPosition({11, 2, 13});  // the target is now straight to the left
    Frame();                                        // one physics step follows
    EXPECT_EQ(indicator->GetTransform().Position(), engine::Vec3(11, 2, 13));
    EXPECT_NEAR(glm::distance(indicator->GetTransform().Forward(), engine::Vec3(-1, 0, 0)), 0.0f,
                1e-5);

    indicator->SetTarget(nullptr);  // no target: the rotation is left as it is
    // The position goes on following the owner even though there is no target to turn to.
    owner.GetTransform().SetPosition({0, 0, 0});
    Frame();
    EXPECT_EQ(indicator->GetTransform().Position(), engine::Vec3(0, 0, 0));
    EXPECT_NEAR(glm::distance(indicator->GetTransform().Forward(), engine::Vec3(-1, 0, 0)), 0.0f,
                1e-5);
}

// ObjectButton ------------------------------------------------------------------------------------

TEST_F(WidgetsTest, ObjectButtonClicksOnlyWhenPressedAndReleasedOnItsCollider) {
    engine::Object& cameraObject = engine.CreateObject("Main Camera");
    // The screen centre looks straight along +z, which is where the chest stands ten units away.
    cameraObject.AddComponent<engine::render::Camera>()->main = true;  // at the origin, along +z
    engine::Object& chest = engine.CreateObject("Chest");
    chest.GetTransform().SetPosition({0, 0, 10});
    chest.AddComponent<engine::physics::BoxCollider>()->SetSize({2, 2, 2});
    auto* button = chest.AddComponent<ObjectButton>();
    int clicks = 0;
    button->onClick.Subscribe([&] { ++clicks; });
    Frame();  // the collider joins the physics world at the step

    const engine::Vec2 centre{540, 960};
    // Near a corner of the screen, well off the two-unit box, so pointer events here miss the
    // collider.
    const engine::Vec2 aside{40, 40};
    Click(centre);
    EXPECT_EQ(clicks, 1);
    // Two half clicks follow, each with one end on the chest; neither may count, nor may the first
    // press pair with the last release.
    Press(centre);
    Release(aside);  // released elsewhere
    Press(aside);
    Release(centre);  // pressed elsewhere
    EXPECT_EQ(clicks, 1);

    // A UI element over the object takes the release.
    engine::Object& canvas = MakeCanvas();
    engine::Object& panel = MakeElement(canvas, "Panel", {0, 0, 1080, 1920});
    // The image covers the whole screen, so the pointer meets it before the chest.
    panel.AddComponent<engine::ui::Image>();
    Click(centre);
    EXPECT_EQ(clicks, 1);
    // Only the panel goes; the canvas stays active, so an empty canvas does not block the object
    // behind it.
    panel.SetActive(false);
    Click(centre);
    EXPECT_EQ(clicks, 2);
}

// MouseCursor -------------------------------------------------------------------------------------

TEST_F(WidgetsTest, MouseCursorShowsTheClickedPictureWhileTheButtonIsHeld) {
    auto& cursor = engine.GetSubsystem<engine::Cursor>();
    engine::Object& object = engine.CreateObject("Cursor");
    // Kept inactive until the pictures and centres are set, so the widget does not start with
    // empty fields.
    object.SetActive(false);
    auto* mouse = object.AddComponent<MouseCursor>();
    mouse->CursorSprite = "Cursors/Hand";
    mouse->CursorCenter = {6, 2};
    mouse->CursorClickedSprite = "Cursors/HandPressed";
    mouse->CursorClickerCenter = {6, 4};
    object.SetActive(true);
    EXPECT_EQ(cursor.Current(), engine::CursorShape{});  // set at its first frame
    Frame();
    EXPECT_EQ(cursor.Current(), (engine::CursorShape{"Cursors/Hand", {6, 2}}));

    Press({100, 100});
    // The picture changes in the same frame as the press, since Press runs just one.
    EXPECT_EQ(cursor.Current(), (engine::CursorShape{"Cursors/HandPressed", {6, 4}}));
    Release({100, 100});
    EXPECT_EQ(cursor.Current(), (engine::CursorShape{"Cursors/Hand", {6, 2}}));

    mouse->SetEnabled(false);
    // Disabling puts the default shape back at once, without waiting for a frame.
    EXPECT_EQ(cursor.Current(), engine::CursorShape{});
}

// Authored fields ---------------------------------------------------------------------------------

TEST_F(WidgetsTest, TemplatesConfigureTheWidgetsByTheirFieldNames) {
    RegisterComponents(engine.GetComponentTypes());
    // Must be above zero before the template is built, or HideOnZero would hide the counter on its
    // first activation.
    god->SetResourceAmount("Coin", 9);
    engine::Template source;
    source.path = "Test/Hud";
    source.file = "hud.json";
    // References are written as object names or dotted paths such as "Coins.Count". Arrow names
    // Target, which stands later in the list, so resolving them must not depend on the order of
    // the children.
    source.root = nlohmann::json::parse(R"({
      "name": "Hud",
      "children": [
        {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
                                          {"type": "CanvasSafeAreaResizer"}],
         "children": [
           {"name": "Coins", "components": [
              {"type": "RectTransform"},
              {"type": "ResourceCounter", "Field": "Coins.Count", "ResourceIdent": "Coin",
               "HideOnZero": true}],
            "children": [{"name": "Count", "components": [{"type": "RectTransform"},
                                                          {"type": "Text"}]}]}]},
        {"name": "Owner", "position": [3, 0, 0]},
        {"name": "Arrow", "components": [
           {"type": "OffscreenIndicator", "Owner": "Owner", "Target": "Target"}]},
        {"name": "Target", "position": [3, 0, 5]},
        {"name": "Cursor", "components": [
           {"type": "MouseCursor", "CursorSprite": "Cursors/Hand", "CursorCenter": [6, 2],
            "CursorClickedSprite": "Cursors/Press", "CursorClickerCenter": [6, 4],
            "CursorMode": "ForceSoftware"}]},
        {"name": "Prop", "components": [{"type": "ObjectButton"}]}
      ]
    })");
    engine::Object& hud = engine.Instantiate(source);
    // The result is used unchecked, so the name must exist in the template.
    auto find = [&](const char* name) -> engine::Object& {
        return engine::FindDescendant(hud.GetTransform(), name)->GetGameObject();
    };
    auto* counter = find("Coins").GetComponent<ResourceCounter>();
    EXPECT_EQ(counter->Field.Get(), find("Count").GetComponent<engine::ui::Text>());
    EXPECT_TRUE(counter->HideOnZero);
    // No frame has run yet: building the template alone activates the counter and fills its label.
    EXPECT_EQ(counter->Field->GetText(), "9");
    auto* arrow = find("Arrow").GetComponent<OffscreenIndicator>();
    EXPECT_EQ(arrow->Owner(), &find("Owner"));
    EXPECT_EQ(arrow->Target(), &find("Target"));
    auto* mouse = find("Cursor").GetComponent<MouseCursor>();
    EXPECT_EQ(mouse->CursorClickedSprite, "Cursors/Press");
    EXPECT_EQ(mouse->CursorClickerCenter, engine::Vec2(6, 4));
    EXPECT_EQ(mouse->CursorMode, engine::CursorMode::ForceSoftware);
    Frame();
    // After one frame the arrow, authored without a position, stands where its owner is.
    EXPECT_EQ(arrow->GetTransform().Position(), engine::Vec3(3, 0, 0));
    EXPECT_EQ(engine.GetSubsystem<engine::Cursor>().Current(),
              (engine::CursorShape{"Cursors/Hand", {6, 2}, engine::CursorMode::ForceSoftware}));

    // Child 4 is Cursor, counting Canvas, Owner, Arrow and Target as 0 to 3. An unknown mode name
    // must stop the build with an error instead of falling back to a default.
    source.root["children"][4]["components"][0]["CursorMode"] = "Hardware";
    EXPECT_THROW(engine.Instantiate(source), engine::AssetError);
}

}  // namespace
}  // namespace hexfall::test
