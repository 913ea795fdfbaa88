/*
 * Checks which element a pointer event reaches and what can stop it on the way. Canvases are
 * ranked by sorting order and elements inside one by draw order; the topmost raycast target is
 * hit, and the click then travels up to a button that can take it. Canvas groups, inactive objects
 * and drags alter that path. Press, Move and Release each run a frame, and clicks are dispatched
 * before Update in that frame. The tests count callbacks, so a click that goes to the wrong
 * element shows up on both counters.
 */
#include <string>
#include <vector>

#include "engine/ui/canvas.hpp"
#include "engine/ui/scroll_view.hpp"
#include "tests/engine/ui/ui_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace hexfall::test {
namespace {

using engine::Vec2;
using engine::ui::CanvasGroup;

using PointerRouting = UiTest;

TEST_F(PointerRouting, TheElementDrawnLastTakesTheClick) {
    engine::Object& canvas = MakeCanvas("Canvas");
    int below = 0, above = 0;
    MakeButton(canvas, "Below", {100, 100, 400, 400}, &below);
    MakeButton(canvas, "Above", {300, 300, 400, 400}, &above);

    // The two buttons share the square from 300 to 500 on both axes.
    Click({400, 400});  // where they overlap
    EXPECT_EQ(below, 0);
    EXPECT_EQ(above, 1);
    Click({150, 150});  // only the lower one
    EXPECT_EQ(below, 1);
    EXPECT_EQ(above, 1);

    // A later sibling order changes who is on top.
    canvas.GetTransform().Find("Below")->SetSiblingIndex(1);
    Click({400, 400});
    // Index 1 puts Below after Above among the canvas's two children, so it is drawn last and
    // gains the click.
    EXPECT_EQ(below, 2);
}

TEST_F(PointerRouting, HigherSortingOrderWinsOverDrawOrder) {
    engine::Object& front = MakeCanvas("Front", 600);
    engine::Object& back = MakeCanvas("Back", 500);  // created later, drawn first
    int frontClicks = 0, backClicks = 0;
    MakeButton(front, "A", {0, 0, 500, 500}, &frontClicks);
    MakeButton(back, "B", {0, 0, 500, 500}, &backClicks);
    Click({250, 250});
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);

    // The order is changed after both canvases have been in use, so routing has to follow the
    // current value: 700 now beats 600.
    back.GetComponent<engine::ui::Canvas>()->sortingOrder = 700;
    Click({250, 250});
    EXPECT_EQ(backClicks, 1);
}

TEST_F(PointerRouting, CanvasGroupsGateRaycastsAndInteraction) {
    engine::Object& back = MakeCanvas("Back", 0);
    engine::Object& front = MakeCanvas("Front", 10);
    int backClicks = 0, frontClicks = 0;
    MakeButton(back, "Under", {0, 0, 500, 500}, &backClicks);
    MakeButton(front, "Over", {0, 0, 500, 500}, &frontClicks);
    // The group sits on the canvas object and therefore gates the whole front canvas, the button
    // included.
    auto* group = front.AddComponent<CanvasGroup>();

    // Not interactable: the front still catches the pointer, but nothing responds.
    group->interactable = false;
    Click({250, 250});
    EXPECT_EQ(frontClicks, 0);
    EXPECT_EQ(backClicks, 0);
    // An element that cannot respond still counts as UI under the pointer, so game code can keep
    // such a press away from the world behind it.
    EXPECT_TRUE(Ui().IsPointerOverUi());

    // Not blocking: the pointer passes through to the canvas below.
    group->interactable = true;
    group->blocksRaycasts = false;
    Click({250, 250});
    EXPECT_EQ(frontClicks, 0);
    EXPECT_EQ(backClicks, 1);

    // A disabled group has no effect; a group deeper down gates only its own sub-tree.
    group->SetEnabled(false);
    // blocksRaycasts is still false here; the front button gets the click only because a disabled
    // group's settings are skipped.
    Click({250, 250});
    EXPECT_EQ(frontClicks, 1);
    auto* inner = front.GetTransform().Find("Over")->GetGameObject().AddComponent<CanvasGroup>();
    inner->interactable = false;
    Click({250, 250});
    EXPECT_EQ(frontClicks, 1);
    // The inner group blocks raycasts while refusing interaction, so the click is swallowed at the
    // front and the back canvas gets nothing.
    EXPECT_EQ(backClicks, 1);
}

TEST_F(PointerRouting, ALabelInsideAButtonPassesTheClickUp) {
    engine::Object& canvas = MakeCanvas("Canvas");
    int clicks = 0;
    engine::ui::Button& button = MakeButton(canvas, "Button", {100, 100, 400, 200}, &clicks);
    engine::Object& label = MakeElement(button.GetGameObject(), "Label", {0, 0, 400, 200});
    auto* text = label.AddComponent<engine::ui::Text>();
    // Making the label a raycast target puts it on top of the button's own image, so the label is
    // what the pointer hits and the click has to climb to its parent.
    text->raycastTarget = true;
    text->SetText("Play");
    Click({300, 200});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRouting, ClickNeedsPressAndReleaseOnTheSameButton) {
    engine::Object& canvas = MakeCanvas("Canvas");
    int a = 0, b = 0;
    MakeButton(canvas, "A", {0, 0, 300, 300}, &a);
    MakeButton(canvas, "B", {500, 0, 300, 300}, &b);
    Press({100, 100});
    // The press belongs to A and the release lands on B, which is a click on neither.
    Release({600, 100});
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    Press({100, 100});
    Move({110, 110});  // small moves inside the button still click
    Release({120, 100});
    EXPECT_EQ(a, 1);
}

TEST_F(PointerRouting, InactiveOrDisabledElementsAreIgnored) {
    engine::Object& canvas = MakeCanvas("Canvas");
    int under = 0, over = 0;
    MakeButton(canvas, "Under", {0, 0, 300, 300}, &under);
    engine::ui::Button& top = MakeButton(canvas, "Over", {0, 0, 300, 300}, &over);
    top.GetGameObject().SetActive(false);
    Click({100, 100});
    EXPECT_EQ(under, 1);
    top.GetGameObject().SetActive(true);
    top.interactable = false;
    Click({100, 100});
    // The inactive button let the first click through, but this one is active and its image still
    // catches the pointer.
    EXPECT_EQ(under, 1);  // a non-interactable button still covers what is under it
    EXPECT_EQ(over, 0);
    // The image is what makes the button hittable. Without it as a target the pointer falls
    // through to the lower button.
    top.GetGameObject().GetComponent<engine::ui::Image>()->raycastTarget = false;
    Click({100, 100});
    EXPECT_EQ(under, 2);
}

// Game code must see a click in the frame it happens, before its own Update runs.
class ClickWatcher : public engine::Component {
  public:
    bool clicked = false;
    std::vector<bool> seenInUpdate;
    void Update() override {
        // Records the flag before clearing it, so each entry tells whether a click arrived since
        // the previous Update.
        seenInUpdate.push_back(clicked);
        clicked = false;
    }
};

TEST_F(PointerRouting, ClicksAreDispatchedBeforeUpdate) {
    engine::Object& canvas = MakeCanvas("Canvas");
    engine::ui::Button& button = MakeButton(canvas, "Button", {0, 0, 300, 300});
    auto* watcher = engine.CreateObject("Watcher").AddComponent<ClickWatcher>();
    button.onClick.Subscribe([watcher] { watcher->clicked = true; });
    Press({10, 10});
    Release({10, 10});
    // The first entry is the press frame and the second the release frame. A click dispatched
    // after Update would leave both false.
    EXPECT_EQ(watcher->seenInUpdate, (std::vector<bool>{false, true}));
}

TEST_F(PointerRouting, PointerOverUiFollowsTheHoveredElement) {
    engine::Object& canvas = MakeCanvas("Canvas");
    engine::ui::Button& button = MakeButton(canvas, "Button", {0, 0, 300, 300});
    Move({100, 100});
    EXPECT_TRUE(Ui().IsPointerOverUi());
    EXPECT_TRUE(button.IsHovered());
    Move({700, 700});
    EXPECT_FALSE(Ui().IsPointerOverUi());
    EXPECT_FALSE(button.IsHovered());
    // The overload with a point tests that point without moving the pointer, which stays at 700,
    // 700.
    EXPECT_FALSE(Ui().IsPointerOverUi({700, 700}));
    EXPECT_TRUE(Ui().IsPointerOverUi({1, 1}));
}

TEST_F(PointerRouting, DraggingAScrollViewCancelsTheButtonUnderThePointer) {
    engine::Object& canvas = MakeCanvas("Canvas");
    engine::Object& view = MakeElement(canvas, "View", {0, 0, 500, 300});
    view.AddComponent<engine::ui::Image>();
    auto* scroll = view.AddComponent<engine::ui::ScrollView>();
    // Without inertia the content stops exactly where the drag leaves it, so the offset can be
    // compared with a fixed number.
    scroll->inertia = false;
    engine::Object& content = MakeElement(view, "Content", {0, 0, 1500, 300});
    scroll->content = content.GetComponent<engine::ui::RectTransform>();
    int clicks = 0;
    MakeButton(content, "Item", {0, 0, 300, 300}, &clicks);

    // The drag starts on the item and moves 150 to the left. The item follows and then spans -150
    // to 150, so the release at x 100 is still over it; without the cancel this would count as a
    // click.
    Drag({250, 150}, {100, 150});
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(content.GetComponent<engine::ui::RectTransform>()->anchoredPosition.x, -150, 1e-3);
    Click({100, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRouting, ACallbackThatThrowsIsLoggedAndTheFrameGoesOn) {
    engine::Object& canvas = MakeCanvas("Canvas");
    engine::ui::Button& button = MakeButton(canvas, "Button", {0, 0, 300, 300});
    button.onClick.Subscribe([] { throw std::runtime_error("boom"); });
    auto* watcher = engine.CreateObject("Watcher").AddComponent<ClickWatcher>();
    LogCapture log;
    Click({10, 10});
    // Both the press frame and the release frame reached Update, although the callback threw in
    // the second.
    EXPECT_EQ(watcher->seenInUpdate.size(), 2u);
    EXPECT_TRUE(log.Contains("boom"));
}

}  // namespace
}  // namespace hexfall::test
