/*
 * Drives a key capture through its whole life: Begin arms it with a callback, and a key press, a
 * cancel or a deactivation ends the wait. The callback gets the name of the caught key, or nullopt
 * when the wait was called off, and the fixture stores each answer in order. The tests also watch
 * the button clicks and the quit request, because a key that ends the wait must not act on the UI
 * as well. Input is set first and then a frame runs, so the checks look at state after that frame.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/key_capture.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

namespace hexfall::test {
namespace {

/// A window with a way-on button over the whole screen and a key capture on its canvas.
class KeyCaptureTest : public UiTest {
  protected:
    // The button covers the whole 1080 by 1920 canvas and answers Enter, so a caught Return that
    // leaked into the UI would show up in wayOnClicks.
    KeyCaptureTest() {
        engine::Object& canvas = MakeCanvas("Window", 10);
        MakeButton(canvas, "Close", {0, 0, 1080, 1920}, &wayOnClicks).wayOn = true;
        capture = engine.CreateObject("Capture", &canvas.GetTransform())
                      .AddComponent<engine::ui::KeyCapture>();
    }

    void Begin() {
        capture->Begin([this](const std::optional<std::string>& key) { results.push_back(key); });
    }
    /// A key as the window layer reports it: by name, and by meaning when the game has one.
    void Press(const std::string& name, std::optional<engine::Key> key = std::nullopt) {
        // The key goes up only after the frame has run, so the engine sees it down for one frame.
        // This overload hides the pointer Press that other UI tests use; pointer input here goes
        // through Click.
        In().SetNamedKey(name, true);
        if (key)
            In().pressed[static_cast<int>(*key)] = In().held[static_cast<int>(*key)] = true;
        Frame();
        In().SetNamedKey(name, false);
        if (key)
            In().held[static_cast<int>(*key)] = false;
    }

    engine::ui::KeyCapture* capture = nullptr;
    // One entry per callback, so the size also proves how often it was called.
    std::vector<std::optional<std::string>> results;
    int wayOnClicks = 0;
};

TEST_F(KeyCaptureTest, TheNextKeyIsCaughtOnceAndTheUiKeysDoNothingMeanwhile) {
    Begin();
    Frame();
    EXPECT_TRUE(results.empty()) << "no key yet";
    Press("Return", engine::Key::Enter);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], std::optional<std::string>("Return"));
    EXPECT_EQ(wayOnClicks, 0) << "the caught key presses no button";
    EXPECT_FALSE(capture->IsCapturing());

    Press("Q");
    EXPECT_EQ(results.size(), 1u) << "one key per Begin";
    Press("Return", engine::Key::Enter);
    EXPECT_EQ(wayOnClicks, 1) << "after the capture the UI has its keys back";
}

TEST_F(KeyCaptureTest, EscCallsTheWaitOffWithoutQuitting) {
    Begin();
    Press("Escape", engine::Key::Escape);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], std::nullopt);
    EXPECT_FALSE(engine.GetApplication().quitRequested);
    Press("Escape", engine::Key::Escape);
    EXPECT_TRUE(engine.GetApplication().quitRequested) << "Esc quits again once the wait is over";
}

TEST_F(KeyCaptureTest, APressElsewhereOrANewBeginCallsTheWaitOff) {
    Begin();
    // The point lies on the full-screen button, yet the press still ends the wait with nullopt.
    Click({500, 500});
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], std::nullopt);

    Begin();
    // Replacing a wait answers the old one at once, without a frame: results grows from 1 to 2
    // here, and K then goes to the second wait alone.
    Begin();
    ASSERT_EQ(results.size(), 2u) << "the first wait ends when the second begins";
    EXPECT_EQ(results[1], std::nullopt);
    Press("K");
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[2], std::optional<std::string>("K"));
}

TEST_F(KeyCaptureTest, DisablingDropsTheWaitWithoutCallingBackAndGivesTheKeysBack) {
    Begin();
    capture->GetGameObject().SetActive(false);
    EXPECT_FALSE(capture->IsCapturing());
    EXPECT_TRUE(results.empty()) << "whoever waited may be going away";
    // No Begin is pending now, so Return reaches the button in the ordinary way.
    Press("Return", engine::Key::Enter);
    EXPECT_EQ(wayOnClicks, 1);
}

}  // namespace
}  // namespace hexfall::test
