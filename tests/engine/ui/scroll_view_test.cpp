/*
 * Checks how a scroll view moves its content and keeps it within bounds. Drags, the wheel, code
 * and leftover velocity all end up in the content's anchoredPosition, which is limited so that the
 * content keeps covering the viewport. Horizontally the start is 0 and the end is viewport width
 * minus content width, a negative number; NormalizedPosition maps that range to 0 to 1. Input
 * takes effect in a frame, while SetNormalizedPosition acts at once.
 */
#include <vector>

#include "engine/ui/scroll_view.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

namespace hexfall::test {
namespace {

using engine::Vec2;
using engine::ui::RectTransform;
using engine::ui::ScrollView;

class ScrollViews : public UiTest {
  protected:
    /// A 500-wide viewport at x 100 holding content of the given width.
    void Build(float contentWidth) {
        // Content that is 1500 wide leaves 1500 - 500 = 1000 to scroll, so X runs from 0 down to
        // -1000.
        engine::Object& canvas = MakeCanvas("Canvas");
        engine::Object& view = MakeElement(canvas, "View", {100, 100, 500, 300});
        view.AddComponent<engine::ui::Image>();
        scroll = view.AddComponent<ScrollView>();
        content =
            MakeElement(view, "Content", {0, 0, contentWidth, 300}).GetComponent<RectTransform>();
        scroll->content = content;
        scroll->inertia = false;
    }
    float X() const { return content->anchoredPosition.x; }

    ScrollView* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollViews, ContentIsClampedToCoverTheViewport) {
    Build(1500);
    struct Case {
        float set;
        float expected;
    };
    const std::vector<Case> cases = {{0, 0},         {-400, -400}, {-1000, -1000},
                                     {-1200, -1000}, {50, 0},      {-999.5f, -999.5f}};
    for (const Case& c : cases) {
        // Writes the position directly, past the scroll view, which has to pull it back into range
        // during the next frame.
        content->anchoredPosition.x = c.set;
        Frame();
        EXPECT_FLOAT_EQ(X(), c.expected) << c.set;
    }
}

TEST_F(ScrollViews, ContentSmallerThanTheViewportStaysAtTheStart) {
    Build(300);
    content->anchoredPosition.x = 120;
    Frame();
    EXPECT_FLOAT_EQ(X(), 0);
    Drag({300, 200}, {100, 200});
    EXPECT_FLOAT_EQ(X(), 0);
    // With nothing to scroll the range is empty, and the normalized position must be 0 instead of
    // the result of dividing by it.
    EXPECT_EQ(scroll->NormalizedPosition(), Vec2(0.0f));
}

TEST_F(ScrollViews, DragMovesAlongTheEnabledAxisOnly) {
    Build(1500);
    // The pointer also moves 200 upwards, but vertical scrolling is off in this view, so y stays
    // put.
    Drag({500, 200}, {200, 400});
    EXPECT_FLOAT_EQ(X(), -300);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0);
    // Starting from -300, a drag of 440 to the right would reach 140, which is beyond the start.
    Drag({150, 200}, {590, 200});  // past the start: clamped
    EXPECT_FLOAT_EQ(X(), 0);
}

TEST_F(ScrollViews, WheelScrollsTowardsTheEndAndStopsThere) {
    Build(1500);
    Move({300, 200});
    In().scrollDelta = 1;
    Frame();
    EXPECT_FLOAT_EQ(X(), -scroll->scrollSensitivity);
    // Together with the first step that is 31 steps for a range of 1000, so the loop reaches the
    // end only while scrollSensitivity is at least about 32.3.
    for (int i = 0; i < 30; ++i) {
        In().scrollDelta = 1;
        Frame();
    }
    EXPECT_FLOAT_EQ(X(), -1000);
    EXPECT_FLOAT_EQ(scroll->NormalizedPosition().x, 1.0f);
    In().scrollDelta = -2;
    Frame();
    EXPECT_FLOAT_EQ(X(), -1000 + 2 * scroll->scrollSensitivity);
    // The wheel outside the view does nothing.
    Move({900, 1500});
    // The content is away from both ends, so a wheel step that got through would change X.
    In().scrollDelta = 5;
    Frame();
    EXPECT_FLOAT_EQ(X(), -1000 + 2 * scroll->scrollSensitivity);
}

TEST_F(ScrollViews, NormalizedPositionMapsTheWholeRange) {
    Build(1500);
    std::vector<Vec2> seen;
    scroll->onValueChanged.Subscribe([&](Vec2 v) { seen.push_back(v); });
    scroll->SetNormalizedPosition({0.5f, 0});
    EXPECT_FLOAT_EQ(X(), -500);
    EXPECT_FLOAT_EQ(scroll->NormalizedPosition().x, 0.5f);
    // A value above 1 is clamped before it is reported: the listener sees 1, not 2.
    scroll->SetNormalizedPosition({2, 0});
    EXPECT_FLOAT_EQ(X(), -1000);
    ASSERT_FALSE(seen.empty());
    EXPECT_FLOAT_EQ(seen.back().x, 1.0f);
}

TEST_F(ScrollViews, AFlickCoastsAndSlowsDownWithinTheBounds) {
    Build(3000);
    scroll->inertia = true;
    Drag({550, 200}, {350, 200});
    const float released = X();
    // The content was dragged to the left, so the velocity left at release is negative.
    EXPECT_LT(scroll->Velocity().x, 0);
    Frame();
    const float afterOne = X();
    EXPECT_LT(afterOne, released);
    for (int i = 0; i < 600; ++i)
        Frame();
    EXPECT_FLOAT_EQ(scroll->Velocity().x, 0);
    // The end is at 500 - 3000 = -2500. Coasting must stop by then and must have gone further than
    // the first frame took it.
    EXPECT_GE(X(), -2500);
    EXPECT_LT(X(), afterOne);
}

TEST_F(ScrollViews, VerticalViewsStartAtTheTop) {
    engine::Object& canvas = MakeCanvas("Canvas");
    engine::Object& view = MakeElement(canvas, "View", {0, 0, 300, 400});
    view.AddComponent<engine::ui::Image>();
    auto* v = view.AddComponent<ScrollView>();
    v->horizontal = false;
    v->vertical = true;
    v->inertia = false;
    // With y pointing up, content 1000 high at -600 has its top at 400, level with the top of the
    // view. Scrolling on raises it until y is 0.
    auto* c = MakeElement(view, "Content", {0, -600, 300, 1000}).GetComponent<RectTransform>();
    v->content = c;
    Frame();
    EXPECT_FLOAT_EQ(c->anchoredPosition.y, -600);  // top edges aligned: already at the start
    Move({150, 200});
    In().scrollDelta = 1;
    Frame();
    EXPECT_FLOAT_EQ(c->anchoredPosition.y, -600 + v->scrollSensitivity);
    v->SetNormalizedPosition({0, 1});
    EXPECT_FLOAT_EQ(c->anchoredPosition.y, 0);  // bottom edges aligned
}

}  // namespace
}  // namespace hexfall::test
