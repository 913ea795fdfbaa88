/*
 * Checks the layout group that places an element's children side by side. The sizes come from the
 * children, and the group sets their x positions, and its own width if asked to, during Frame.
 * Results are read in canvas coordinates, so they include the row's own offset of 100, 100.
 */
#include <gtest/gtest.h>

#include "engine/ui/horizontal_layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

namespace hexfall::test {
namespace {

using HorizontalLayout = UiTest;

engine::Rect RectOf(engine::Object& o) {
    return o.GetComponent<engine::ui::RectTransform>()->CanvasRect();
}

TEST_F(HorizontalLayout, LinesTheLiveChildrenUpFromTheLeftAndKeepsTheirHeights) {
    engine::Object& canvas = MakeCanvas("Canvas");
    engine::Object& row = MakeElement(canvas, "Row", {100, 100, 1000, 300});
    auto* layout = row.AddComponent<engine::ui::HorizontalLayoutGroup>();
    layout->spacing = 10;
    layout->paddingLeft = 20;
    engine::Object& first = MakeElement(row, "First", {0, 30, 200, 100});
    engine::Object& hidden = MakeElement(row, "Hidden", {0, 0, 80, 100});
    hidden.SetActive(false);
    engine::Object& going = MakeElement(row, "Going", {0, 0, 80, 100});
    engine::Object& second = MakeElement(row, "Second", {0, 0, 150, 120});
    engine.Destroy(going);  // queued: gone at the end of the frame, left out already
    Frame();

    // x is the row's 100 + 20 padding = 120, and y keeps the child's 30 below the row's top.
    // Second follows at 120 + 200 + 10 = 330: the hidden and the going child take up neither width
    // nor spacing.
    EXPECT_EQ(RectOf(first), (engine::Rect{120, 130, 200, 100}));
    EXPECT_EQ(RectOf(second), (engine::Rect{330, 100, 150, 120}));
    EXPECT_EQ(RectOf(row).width, 1000) << "without fitContent the row keeps its width";
}

TEST_F(HorizontalLayout, FittingTheContentMakesTheRowAsWideAsItsCellsFromItsLeftEdge) {
    engine::Object& canvas = MakeCanvas("Canvas");
    engine::Object& row = MakeElement(canvas, "Row", {100, 100, 1000, 300});
    auto* layout = row.AddComponent<engine::ui::HorizontalLayoutGroup>();
    layout->spacing = 10;
    layout->paddingLeft = 20;
    layout->paddingRight = 30;
    layout->fitContent = true;
    for (const char* name : {"A", "B", "C"})
        MakeElement(row, name, {0, 0, 200, 100});
    Frame();
    // Three cells have two gaps between them: 20 + 600 + 20 + 30 = 670.
    EXPECT_EQ(RectOf(row), (engine::Rect{100, 100, 20 + 3 * 200 + 2 * 10 + 30, 300}));

    // Destroy only queues the objects, so the list of children does not change under this loop.
    for (engine::Transform* child : row.GetTransform().Children())
        engine.Destroy(child->GetGameObject());
    Frame();
    // 20 + 30 = 50; with no cells there is no gap to count either.
    EXPECT_EQ(RectOf(row).width, 50) << "an empty row is its paddings";
}

}  // namespace
}  // namespace hexfall::test
