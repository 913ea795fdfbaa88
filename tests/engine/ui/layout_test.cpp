/*
 * Checks the arithmetic that turns anchors, pivots, sizes and scales into rectangles, first as
 * plain functions and then through a hierarchy of objects. LayoutRect places one rectangle in its
 * parent, CanvasScale gives pixels per canvas unit, and AnchorsCovering turns a pixel area into
 * anchor fractions. The hierarchy tests chain these steps: an element is laid out in canvas units
 * through its parents, and ScreenRect then applies the canvas scale. The y axis points up, so a
 * rectangle's x and y are its bottom-left corner.
 */
#include <vector>

#include "tests/engine/ui/ui_fixture.hpp"

namespace hexfall::test {
namespace {

using engine::Rect;
using engine::Vec2;
using engine::ui::LayoutRect;
using engine::ui::RectTransform;

// Compares with a tolerance of 0.001 because the layout is float arithmetic; what names the
// failing case in the output.
void ExpectRect(const Rect& actual, const Rect& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3) << what;
}

// The size is the anchor span plus the size delta, and the pivot is the point of the rectangle
// that lands on the anchor point plus position. For the first case the anchor point is 100 + 0.5 *
// 400 = 300 and 200 + 0.5 * 300 = 350; taking off half of 100 by 50 gives 250, 325. With the
// stretch inset, the width is 400 - 20 = 380 and the centre pivot splits the 20 evenly, 10 on each
// side.
TEST(RectLayout, AnchorsPivotAndSizeTable) {
    const Rect parent{100, 200, 400, 300};
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, position, size;
        Rect expected;
    };
    const std::vector<Case> cases = {
        {"centred fixed size",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {250, 325, 100, 50}},
        {"centred, moved",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {10, -20},
         {100, 50},
         {260, 305, 100, 50}},
        {"bottom-left pivot at the top-right anchor",
         {1, 1},
         {1, 1},
         {0, 0},
         {0, 0},
         {40, 30},
         {500, 500, 40, 30}},
        {"top-right pivot at the top-right anchor",
         {1, 1},
         {1, 1},
         {1, 1},
         {-5, -5},
         {40, 30},
         {455, 465, 40, 30}},
        {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 200, 400, 300}},
        {"stretch inset by 10",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -20},
         {110, 210, 380, 280}},
        {"horizontal band at the top, 60 high",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, 0},
         {0, 60},
         {100, 440, 400, 60}},
        {"left half, pivot ignored by a zero size delta",
         {0, 0},
         {0.5f, 1},
         {0.2f, 0.7f},
         {0, 0},
         {0, 0},
         {100, 200, 200, 300}},
    };
    for (const Case& c : cases)
        ExpectRect(LayoutRect(parent, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size),
                   c.expected, c.what);
}

TEST(RectLayout, OffsetsMoveOneCornerAndKeepTheOther) {
    engine::Engine engine;
    engine::Object& object = engine.CreateObject("Panel");
    auto* t = object.AddComponent<RectTransform>();
    t->anchorMin = {0, 0};
    t->anchorMax = {1, 1};
    // An off-centre pivot makes the test strict: each setter has to change both sizeDelta and
    // anchoredPosition to hold the opposite corner still.
    t->pivot = {0.3f, 0.8f};
    t->sizeDelta = {0, 0};
    t->SetOffsetMin({10, 20});
    t->SetOffsetMax({-30, -40});
    EXPECT_NEAR(t->OffsetMin().x, 10, 1e-4);
    EXPECT_NEAR(t->OffsetMin().y, 20, 1e-4);
    EXPECT_NEAR(t->OffsetMax().x, -30, 1e-4);
    EXPECT_NEAR(t->OffsetMax().y, -40, 1e-4);
    // With the anchors at the parent's corners the offsets are plain insets: x runs from 10 to 200
    // - 30 = 170 and y from 20 to 100 - 40 = 60, hence 160 by 40.
    const Rect r = LayoutRect({0, 0, 200, 100}, t->anchorMin, t->anchorMax, t->pivot,
                              t->anchoredPosition, t->sizeDelta);
    ExpectRect(r, {10, 20, 160, 40}, "inset");
}

TEST(CanvasScaling, FollowsTheReferenceResolution) {
    struct Case {
        Vec2 screen;
        float match;
        float expected;
    };
    const Vec2 reference{1080, 1920};
    // A match of 0 follows the width alone and 1 the height alone, 720 / 1920 = 0.375. At 0.5 the
    // ratios 2 and 0.5 give sqrt(2 * 0.5) = 1, where an ordinary average would give 1.25.
    const std::vector<Case> cases = {
        {{1080, 1920}, 0.5f, 1.0f},  {{540, 960}, 0.5f, 0.5f},  {{1280, 720}, 0.0f, 1280.0f / 1080},
        {{1280, 720}, 1.0f, 0.375f}, {{2160, 960}, 0.5f, 1.0f},  // 2× wide, ½ high: geometric mean
    };
    for (const Case& c : cases)
        EXPECT_NEAR(engine::ui::CanvasScale(c.screen, reference, c.match), c.expected, 1e-5)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

TEST(SafeArea, AnchorsCoverTheSafeAreaOfATallPhone) {
    // The area is x, y, width, height, so its top edge is 100 + 2100 = 2200 of 2340 pixels.
    const auto [min, max] = engine::ui::AnchorsCovering({0, 100, 1080, 2100}, 1080, 2340);
    EXPECT_FLOAT_EQ(min.x, 0.0f);
    EXPECT_NEAR(min.y, 100.0f / 2340, 1e-6);  // 0.0427...
    EXPECT_FLOAT_EQ(max.x, 1.0f);
    EXPECT_NEAR(max.y, 2200.0f / 2340, 1e-6);  // 0.9401...
    // A screen of zero size must yield full-screen anchors instead of a division by zero.
    const auto [fullMin, fullMax] = engine::ui::AnchorsCovering({0, 0, 0, 0}, 0, 0);
    EXPECT_EQ(fullMin, Vec2(0.0f));
    EXPECT_EQ(fullMax, Vec2(1.0f));
}

using HierarchyLayout = UiTest;

TEST_F(HierarchyLayout, ElementsNestInCanvasUnitsAndScaleToPixels) {
    engine.GetScreen().width = 540;  // half the reference: 0.5 px per unit
    engine.GetScreen().height = 960;
    engine::Object& canvas = MakeCanvas("Canvas");
    engine::Object& panel = MakeElement(canvas, "Panel", {100, 200, 600, 400});
    engine::Object& child = MakeElement(panel, "Child", {50, 50, 100, 100});

    ExpectRect(canvas.GetComponent<RectTransform>()->CanvasRect(), {0, 0, 1080, 1920}, "canvas");
    // The child's position counts from the panel's bottom-left corner: 100 + 50 and 200 + 50. In
    // pixels everything is then halved.
    ExpectRect(child.GetComponent<RectTransform>()->CanvasRect(), {150, 250, 100, 100}, "child");
    ExpectRect(child.GetComponent<RectTransform>()->ScreenRect(), {75, 125, 50, 50}, "pixels");

    // Scaling the panel about its pivot (its bottom-left here) scales its children with it.
    panel.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    ExpectRect(panel.GetComponent<RectTransform>()->CanvasRect(), {100, 200, 300, 200}, "panel");
    // The child's offset shrinks along with its size: 100 + 0.5 * 50 = 125 and 200 + 0.5 * 50 =
    // 225.
    ExpectRect(child.GetComponent<RectTransform>()->CanvasRect(), {125, 225, 50, 50}, "scaled");

    // A centre pivot keeps the centre in place.
    auto* p = panel.GetComponent<RectTransform>();
    p->pivot = {0.5f, 0.5f};
    p->anchoredPosition = {400, 400};
    // The scaled panel is 300 by 200 around 400, 400, so its corner is at 400 - 150 = 250 and 400
    // - 100 = 300.
    ExpectRect(p->CanvasRect(), {250, 300, 300, 200}, "centre pivot");
}

TEST_F(HierarchyLayout, RootCanvasCoversTheScreenWhateverItsFields) {
    engine::Object& canvas = MakeCanvas("Canvas");
    auto* t = canvas.GetComponent<RectTransform>();
    // Size, position and scale are all set to values that would move or resize an ordinary
    // element; a root canvas must ignore them.
    t->sizeDelta = {10, 10};
    t->anchoredPosition = {300, 300};
    canvas.GetTransform().SetLocalScale({2, 2, 2});
    ExpectRect(t->ScreenRect(), {0, 0, 1080, 1920}, "root canvas");
}

}  // namespace
}  // namespace hexfall::test
