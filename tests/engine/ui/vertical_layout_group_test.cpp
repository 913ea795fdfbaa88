/*
 * Places children of known heights in a vertical list, runs one frame and compares the resulting
 * canvas rectangles, where y grows upwards and a column is therefore filled by subtracting from
 * the top edge. One test covers stacking and which children are left out, the other a list that
 * takes its height from its content.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/vertical_layout_group.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

namespace hexfall::test {
namespace {

using VerticalLayout = UiTest;

TEST_F(VerticalLayout, StacksTheLiveChildrenFromTheTopAndKeepsTheirWidths) {
    engine::Object& canvas = MakeCanvas("Canvas");
    engine::Object& list = MakeElement(canvas, "List", {100, 100, 600, 1000});
    auto* layout = list.AddComponent<engine::ui::VerticalLayoutGroup>();
    layout->spacing = 10;
    layout->paddingTop = 20;
    // The child's own x of 30 is kept and added to the list's 100, hence 130 below; only y is
    // decided by the layout.
    engine::Object& first = MakeElement(list, "First", {30, 0, 500, 50});
    engine::Object& hidden = MakeElement(list, "Hidden", {0, 0, 500, 80});
    hidden.SetActive(false);
    engine::Object& going = MakeElement(list, "Going", {0, 0, 500, 80});
    engine::Object& second = MakeElement(list, "Second", {0, 0, 400, 60});
    engine::Object& third = MakeElement(list, "Third", {0, 0, 400, 70});
    engine.Destroy(going);  // queued: gone at the end of the frame, left out already
    Frame();

    auto rect = [](engine::Object& o) {
        return o.GetComponent<engine::ui::RectTransform>()->CanvasRect();
    };
    // The list's top edge is at 1100; each row hangs below the previous one.
    EXPECT_EQ(rect(first), (engine::Rect{130, 1100 - 20 - 50, 500, 50}));
    // 80 is the padding of 20, First's 50 and one gap of 10; Third's 150 adds Second's 60 and
    // another gap. If Hidden or Going still took a place, these rows would sit lower.
    EXPECT_EQ(rect(second), (engine::Rect{100, 1100 - 80 - 60, 400, 60}));
    EXPECT_EQ(rect(third), (engine::Rect{100, 1100 - 150 - 70, 400, 70}));
}

TEST_F(VerticalLayout, FittingItsContentTheListTakesTheColumnsHeightDownFromItsTop) {
    engine::Object& canvas = MakeCanvas("Canvas");
    engine::Object& list = MakeElement(canvas, "List", {100, 100, 600, 1000});
    auto* layout = list.AddComponent<engine::ui::VerticalLayoutGroup>();
    layout->spacing = 10;
    layout->paddingTop = 20;
    layout->paddingBottom = 5;
    layout->fitContent = true;
    auto* own = list.GetComponent<engine::ui::RectTransform>();
    // A rectangle grows away from its pivot, so with the pivot at the top a change of height moves
    // only the bottom edge.
    own->pivot.y = 1.0f;  // hung from its top edge, at 1100
    own->anchoredPosition.y = 1100.0f;
    for (const char* name : {"A", "B", "C"})
        MakeElement(list, name, {0, 0, 500, 50});
    Frame();
    // 20 + 3 × 50 + 2 × 10 + 5, still hanging from 1100.
    EXPECT_EQ(own->CanvasRect(), (engine::Rect{100, 1100 - 195, 600, 195}));
}

}  // namespace
}  // namespace hexfall::test
