/*
 * Checks toggles alone and in groups. A toggle flips on a click or from code, shows its state by
 * enabling its checkmark image, and reports real changes to its listener. A group listens to its
 * members and turns the others off when one goes on; membership depends on the toggle being active
 * as well as assigned. The fixture logs each change as name plus sign, so the tests can check the
 * order of events too.
 */
#include <vector>

#include "engine/ui/toggle.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

namespace hexfall::test {
namespace {

using engine::ui::Toggle;
using engine::ui::ToggleGroup;

class Toggles : public UiTest {
  protected:
    // The base fixture is built before this member, so MakeCanvas can already be used in the
    // initialiser.
    Toggles() : canvas(MakeCanvas("Canvas")) {}

    Toggle& MakeToggle(const char* name, float x, ToggleGroup* group = nullptr) {
        engine::Object& object = MakeElement(canvas, name, {x, 0, 100, 100});
        object.AddComponent<engine::ui::Image>();
        engine::ui::Image& check = MakeImage(object, "Checkmark", {20, 20, 60, 60});
        auto* toggle = object.AddComponent<Toggle>();
        // The checkmark has to be linked by hand; it is a child image, apart from the one that
        // makes the toggle clickable.
        toggle->graphic = &check;
        // The group is joined before the listener is added, so a change made by joining would not
        // be logged. The lambda keeps the name pointer, which suits the string literals passed in.
        toggle->SetGroup(group);
        toggle->onValueChanged.Subscribe(
            [this, name](bool on) { changes.push_back(std::string(name) + (on ? "+" : "-")); });
        return *toggle;
    }

    engine::Object& canvas;
    std::vector<std::string> changes;
};

TEST_F(Toggles, ClickFlipsAndShowsTheCheckmark) {
    Toggle& t = MakeToggle("A", 0);
    auto* check = t.graphic.Get();
    Frame();
    EXPECT_FALSE(check->Enabled());
    Click({50, 50});
    EXPECT_TRUE(t.IsOn());
    EXPECT_TRUE(check->Enabled());
    Click({50, 50});
    EXPECT_FALSE(t.IsOn());
    EXPECT_EQ(changes, (std::vector<std::string>{"A+", "A-"}));
    t.SetIsOnWithoutNotify(true);
    t.SetIsOn(true);  // no change, no event
    // The silent setter had already turned it on, so the log still holds the two clicks.
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(Toggles, AGroupKeepsExactlyOneOn) {
    auto* group = canvas.AddComponent<ToggleGroup>();
    Toggle& a = MakeToggle("A", 0, group);
    Toggle& b = MakeToggle("B", 200, group);
    Toggle& c = MakeToggle("C", 400, group);
    Frame();  // the group starts and turns the first toggle on
    EXPECT_TRUE(a.IsOn());
    EXPECT_EQ(group->ActiveToggle(), &a);

    Click({250, 50});
    EXPECT_FALSE(a.IsOn());
    EXPECT_TRUE(b.IsOn());
    EXPECT_FALSE(c.IsOn());
    Click({250, 50});  // clicking the one that is on keeps it on
    EXPECT_TRUE(b.IsOn());
    c.SetIsOn(true);  // from code too
    EXPECT_FALSE(b.IsOn());
    // The toggle that goes off reports before the one that goes on, A- before B+. The second click
    // on B adds no entry.
    EXPECT_EQ(changes, (std::vector<std::string>{"A+", "A-", "B+", "B-", "C+"}));
}

TEST_F(Toggles, AGroupThatAllowsSwitchOffCanBeEmpty) {
    auto* group = canvas.AddComponent<ToggleGroup>();
    group->allowSwitchOff = true;
    Toggle& a = MakeToggle("A", 0, group);
    Toggle& b = MakeToggle("B", 200, group);
    Frame();
    EXPECT_FALSE(group->AnyTogglesOn());
    Click({50, 50});
    // The second click switches A off again, which a group without allowSwitchOff would refuse.
    Click({50, 50});
    EXPECT_FALSE(a.IsOn());
    b.SetIsOn(true);
    group->SetAllTogglesOff();
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(Toggles, LeavingAGroupOrBeingDisabledEndsExclusivity) {
    auto* group = canvas.AddComponent<ToggleGroup>();
    Toggle& a = MakeToggle("A", 0, group);
    Toggle& b = MakeToggle("B", 200, group);
    Frame();
    b.GetGameObject().SetActive(false);
    // B goes on while outside the group, so for now both toggles are on.
    b.SetIsOn(true);  // an inactive toggle is not in the group
    EXPECT_TRUE(a.IsOn());
    b.GetGameObject().SetActive(true);  // rejoining while on turns the other off
    EXPECT_FALSE(a.IsOn());
    // Once A has left, turning it on no longer affects B, which stays on in the group.
    a.SetGroup(nullptr);
    a.SetIsOn(true);
    EXPECT_TRUE(b.IsOn());
}

TEST_F(Toggles, NonInteractableTogglesIgnoreClicks) {
    Toggle& t = MakeToggle("A", 0);
    t.interactable = false;
    Click({50, 50});
    EXPECT_FALSE(t.IsOn());
}

}  // namespace
}  // namespace hexfall::test
