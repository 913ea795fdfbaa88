/*
 * Drives the window stack through simulated time and clicks, checking draw depth, the shared shade
 * behind windows, fades, closing and button callbacks. Opening a window puts it in the stack and
 * sets its canvas depth; the shade is placed one below the topmost window that wants it and fades
 * in before that window does. Closing takes a window out of the stack at once, while its object
 * lives on until its fade ends. Since fades advance with engine ticks, what a test sees depends on
 * the exact sum of its time steps.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/component_registration.hpp"
#include "core/managers/game_manager.hpp"
#include "core/ui/ui_manager.hpp"
#include "core/ui/windows/base_info_window.hpp"
#include "engine/core/engine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/translations.hpp"

namespace hexfall::test {
namespace {

using vinto::core::Managers::GameManager;
using vinto::core::UI::UiManager;
using namespace vinto::core::UI::Windows;

/// A window that does not ask for the shade, built by hand (no template).
class OverlayWindow : public BaseWindow {
  public:
    // With false the shade keeps its depth and alpha when this window opens, and the window fades
    // in without waiting for it.
    bool GetNeedUpdateShield() override { return false; }
};

class UiManagerTest : public ::testing::Test {
  protected:
    UiManagerTest() : engine(Config()) {
        engine.GetScreen().width = 1080;
        engine.GetScreen().height = 1920;
        // Templates name their components by type, so the types are registered before the manager
        // can open anything.
        RegisterComponents(engine.GetComponentTypes());
        LoadTranslations(engine);
        engine::Object& gm = engine.CreateObject("GM");
        auto* registry = gm.AddComponent<GameManager>();
        ui = registry->AddManager<UiManager>();
    }
    static engine::EngineConfig Config() {
        engine::EngineConfig config;
        config.assetDir = AssetDir();
        return config;
    }

    void Advance(float seconds) {
        // The small tolerance keeps float rounding from adding a tick: 0.15 s runs at t = 0, 0.05
        // and 0.10, so exactly three.
        for (float t = 0; t < seconds - 1e-4f; t += kStep) {
            engine.Tick(kStep);
            // Click never resets the pressed and released flags itself; it relies on this call
            // after the tick that saw them.
            engine.GetInput().BeginFrame();
        }
    }
    // Press and release take one tick each, so a click also moves running fades on by 0.1 s.
    void Click(engine::Vec2 p) {
        auto& in = engine.GetInput();
        in.pointerPresent = true;
        in.pointerPosition = p;
        in.pointerPressed = in.pointerHeld = true;
        Advance(kStep);
        in.pointerHeld = false;
        in.pointerReleased = true;
        Advance(kStep);
    }

    // Depth and alpha live on the "Canvas" descendant, not on the window's root. The search result
    // is used unchecked, so the window must have such a descendant.
    static engine::ui::Canvas* CanvasOf(engine::Object* window) {
        return engine::FindDescendant(window->GetTransform(), "Canvas")
            ->GetGameObject()
            .GetComponent<engine::ui::Canvas>();
    }
    static engine::ui::CanvasGroup* GroupOf(engine::Object* window) {
        return engine::FindDescendant(window->GetTransform(), "Canvas")
            ->GetGameObject()
            .GetComponent<engine::ui::CanvasGroup>();
    }
    int Depth(engine::Object* window) { return CanvasOf(window)->sortingOrder; }
    float ShieldAlpha() { return GroupOf(ui->Shield())->alpha; }

    // Builds the least a fading window needs, already parented under the manager. It is not in the
    // stack until the test passes it to OpenWindow.
    engine::Object& MakeOverlay() {
        engine::Object& root = engine.CreateObject("Overlay", &ui->GetTransform());
        root.AddComponent<OverlayWindow>();
        engine::Object& canvas = engine.CreateObject("Canvas", &root.GetTransform());
        canvas.AddComponent<engine::ui::Canvas>();
        canvas.AddComponent<engine::ui::CanvasGroup>();
        return root;
    }

    // Divides the 0.15 s shade fade into three ticks, so tests can stop exactly at its end.
    static constexpr float kStep = 0.05f;
    // Declared before the engine, so it is constructed earlier and destroyed later, covering the
    // engine's whole life.
    LogCapture logs;
    engine::Engine engine;
    // Not owned here: the manager belongs to the registry inside the engine.
    UiManager* ui = nullptr;
};

TEST_F(UiManagerTest, OpensAWindowOnTopWithTheShadeJustBelow) {
    ASSERT_NE(ui->Shield(), nullptr);
    EXPECT_FALSE(ui->Shield()->ActiveSelf());

    // An index of -1 means on top of the stack.
    engine::Object* warning = ui->OpenWindow<WarningWindow>(-1);
    ASSERT_NE(warning, nullptr);
    EXPECT_TRUE(ui->HasWindow<WarningWindow>());
    EXPECT_TRUE(logs.Contains("UiManager: OpenWindow vinto.core.UI.Windows.WarningWindow"));
    EXPECT_EQ(&warning->GetTransform().Parent()->GetGameObject(), &ui->GetGameObject());
    // Depth is 500 plus 100 for each place in the stack, which leaves room for the shade at one
    // less than its window.
    EXPECT_EQ(Depth(warning), 500);
    EXPECT_TRUE(ui->Shield()->ActiveSelf());
    EXPECT_EQ(Depth(ui->Shield()), 499);

    // The shade fades in first; the window follows after 0.15 s.
    EXPECT_FLOAT_EQ(ShieldAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(GroupOf(warning)->alpha, 0.0f);
    Advance(0.15f);
    EXPECT_NEAR(ShieldAlpha(), 1.0f, 1e-4);
    EXPECT_LT(GroupOf(warning)->alpha, 0.5f);
    // Together with the 0.15 s above this makes 0.35 s, the time a shaded window needs to be fully
    // visible.
    Advance(0.2f);
    EXPECT_NEAR(GroupOf(warning)->alpha, 1.0f, 1e-4);

    // A message window without a description shows "..."; its title keeps the template text.
    auto* box = warning->GetComponent<WarningWindow>();
    EXPECT_EQ(box->DescriptionText(), "...");
    EXPECT_EQ(box->TitleText(), "Notice");
    box->SetDescriptionText("...");
    EXPECT_EQ(box->DescriptionText(), "...");
    box->SetDescriptionText("Success!");
    EXPECT_EQ(engine::FindDescendant(warning->GetTransform(), "Description")
                  ->GetGameObject()
                  .GetComponent<engine::ui::Text>()
                  ->GetText(),
              "Success!");
}

TEST_F(UiManagerTest, ASecondShadeWindowRestartsTheShadeAndOpensAboveIt) {
    engine::Object* first = ui->OpenWindow<WarningWindow>(-1);
    // Longer than the 0.35 s of both fades, so the first window is at rest and the shade full when
    // the second opens.
    Advance(0.4f);
    engine::Object* second = ui->OpenWindow<DialogWindow>(-1);
    EXPECT_FLOAT_EQ(ShieldAlpha(), 0.0f);  // drops to 0 and fades back in
    EXPECT_EQ(Depth(first), 500);
    EXPECT_EQ(Depth(second), 600);
    EXPECT_EQ(Depth(ui->Shield()), 599);
    Advance(0.1f);
    // Two thirds of the 0.15 s fade have passed; the loose bound does not tie the test to one
    // easing curve.
    EXPECT_GT(ShieldAlpha(), 0.2f);
    EXPECT_FLOAT_EQ(GroupOf(second)->alpha, 0.0f);  // still waiting behind the shade
    Advance(0.35f);
    EXPECT_NEAR(GroupOf(second)->alpha, 1.0f, 1e-4);
}

TEST_F(UiManagerTest, ClosingTheTopShadeWindowMovesTheShadeDownWithoutAFade) {
    engine::Object* first = ui->OpenWindow<WarningWindow>(-1);
    ui->OpenWindow<DialogWindow>(-1);
    Advance(0.5f);
    ui->CloseWindow<DialogWindow>();
    EXPECT_FALSE(ui->HasWindow<DialogWindow>());
    EXPECT_TRUE(logs.Contains("UiManager: CloseWindow vinto.core.UI.Windows.DialogWindow"));
    // The depth moves from 599 to 499 inside the close call, before any tick.
    EXPECT_EQ(Depth(ui->Shield()), 499);
    EXPECT_EQ(Depth(first), 500);
    Advance(0.5f);
    // Still full half a second later, so no delayed fade-out was left running.
    EXPECT_NEAR(ShieldAlpha(), 1.0f, 1e-4);
    EXPECT_TRUE(ui->Shield()->ActiveSelf());
}

TEST_F(UiManagerTest, ClosingTheLastShadeWindowFadesTheShadeOutAndHidesIt) {
    engine::Object* window = ui->OpenWindow<WarningWindow>(-1);
    Advance(0.5f);
    // The reference turns false once the object is destroyed, whereas the raw pointer would
    // dangle.
    engine::Ref<engine::Object> closing(window);
    ui->CloseWindow<WarningWindow>();
    EXPECT_FALSE(ui->HasWindow<WarningWindow>());  // closing windows do not count
    EXPECT_TRUE(closing);
    Advance(0.15f);
    EXPECT_NEAR(ShieldAlpha(), 1.0f, 1e-4);  // the shade waits 0.15 s
    EXPECT_TRUE(ui->Shield()->ActiveSelf());
    Advance(0.1f);
    EXPECT_FALSE(closing);  // the window's fade ended and it was destroyed
    // Now 0.4 s after closing: the shade's wait and its own fade have both run out.
    Advance(0.15f);
    EXPECT_FALSE(ui->Shield()->ActiveSelf());
}

TEST_F(UiManagerTest, OpeningDuringTheShadeFadeOutKeepsTheShade) {
    ui->OpenWindow<WarningWindow>(-1);
    Advance(0.5f);
    ui->CloseWindow<WarningWindow>();
    Advance(0.2f);  // the shade's fade-out has begun
    EXPECT_LT(ShieldAlpha(), 1.0f);
    engine::Object* again = ui->OpenWindow<WarningWindow>(-1);
    EXPECT_FLOAT_EQ(ShieldAlpha(), 0.0f);
    // Long enough for the earlier fade-out to have finished, so a shade that is still active shows
    // that reopening cancelled it.
    Advance(0.5f);
    EXPECT_TRUE(ui->Shield()->ActiveSelf());
    EXPECT_NEAR(ShieldAlpha(), 1.0f, 1e-4);
    EXPECT_TRUE(ui->HasWindow<WarningWindow>());
    EXPECT_EQ(ui->Windows(), (std::vector<engine::Object*>{again}));
}

TEST_F(UiManagerTest, StackPositionsFollowTheIndex) {
    engine::Object* a = ui->OpenWindow<WarningWindow>(-1);
    engine::Object* b = ui->OpenWindow<DialogWindow>(-1);
    // Inserting at index 0 shifts the others up one place: a goes from 500 to 600 and b from 600
    // to 700.
    engine::Object* bottom = ui->OpenWindow<BlockWindow>(0);
    EXPECT_EQ(ui->Windows(), (std::vector<engine::Object*>{bottom, a, b}));
    EXPECT_EQ(Depth(bottom), 500);
    EXPECT_EQ(Depth(a), 600);
    EXPECT_EQ(Depth(b), 700);
    EXPECT_EQ(Depth(ui->Shield()), 699);

    ui->CloseWindow<BlockWindow>();
    // Only a and b are open here, so index 7 is brought down to the end of the stack.
    engine::Object* top = ui->OpenWindow<BlockWindow>(7);  // past the top: on top
    EXPECT_EQ(ui->Windows().back(), top);
    engine::Object* middle = ui->OpenWindow(MakeOverlay(), 1);
    EXPECT_EQ(ui->Windows(), (std::vector<engine::Object*>{a, middle, b, top}));
}

TEST_F(UiManagerTest, AWindowWithoutTheShadeDrawsAboveIt) {
    ui->OpenWindow<WarningWindow>(-1);
    engine::Object* overlay = ui->OpenWindow(MakeOverlay(), -1);
    EXPECT_EQ(Depth(overlay), 600);
    // The shade stays at 499 under the warning, so the overlay at 600 leaves the warning undimmed.
    EXPECT_EQ(Depth(ui->Shield()), 499);
    EXPECT_NEAR(GroupOf(overlay)->alpha, 0.0f, 1e-6);
    Advance(0.2f);  // no delay behind a shade
    EXPECT_NEAR(GroupOf(overlay)->alpha, 1.0f, 1e-4);
}

TEST_F(UiManagerTest, ButtonsRunTheirCallbacksAndClose) {
    engine::Object* dialog = ui->OpenWindow<DialogWindow>(-1);
    auto* box = dialog->GetComponent<DialogWindow>();
    std::vector<std::string> calls;
    // The callbacks hold references to these locals, which must outlive the click below.
    box->YesCallback = [&] { calls.push_back("yes"); };
    box->NoCallback = [&] { calls.push_back("no"); };
    int closed = 0;
    box->OnClosed.Subscribe([&] { ++closed; });
    // Lets both fades finish, so the click meets a fully shown window.
    Advance(0.4f);
    const auto yes = engine::FindDescendant(dialog->GetTransform(), "YesButton")
                         ->GetGameObject()
                         .GetComponent<engine::ui::RectTransform>()
                         ->ScreenRect();
    Click({yes.x + yes.width / 2, yes.y + yes.height / 2});
    EXPECT_EQ(calls, (std::vector<std::string>{"yes"}));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ui->HasWindow<DialogWindow>());
}

TEST_F(UiManagerTest, TheStandardCloseButtonClosesTheWindow) {
    // The base class is opened by itself, which shows that the close button needs no code from a
    // derived window.
    engine::Object* window = ui->OpenWindow<BaseWindow>(-1);
    ASSERT_NE(window, nullptr);
    Advance(0.4f);
    const auto close = engine::FindDescendant(window->GetTransform(), "CloseButton")
                           ->GetGameObject()
                           .GetComponent<engine::ui::RectTransform>()
                           ->ScreenRect();
    Click({close.x + close.width / 2, close.y + close.height / 2});
    EXPECT_FALSE(ui->HasWindow<BaseWindow>());
}

TEST_F(UiManagerTest, AWindowWithoutACanvasGroupIsDestroyedAsSoonAsItCloses) {
    // It has no canvas child, so there is nothing to fade; CanvasOf and GroupOf must not be used
    // on it.
    engine::Object& bare = engine.CreateObject("Bare", &ui->GetTransform());
    bare.AddComponent<OverlayWindow>();
    ui->OpenWindow(bare, -1);
    engine::Ref<engine::Object> ref(&bare);
    ui->CloseWindow<OverlayWindow>();
    Advance(kStep);  // destroyed at the end of that frame
    EXPECT_FALSE(ref);
}

TEST_F(UiManagerTest, ClosingWhatIsNotOpenDoesNothing) {
    ui->CloseWindow<WarningWindow>();
    ui->CloseWindow(nullptr, true);
    // A real close logs a line with this word, so its absence shows that both calls ended early.
    EXPECT_FALSE(logs.Contains("CloseWindow"));
    EXPECT_FALSE(ui->HasWindow<WarningWindow>());

    // A window still fading out is not the open one of its class any more.
    engine::Object* old = ui->OpenWindow<WarningWindow>(-1);
    ui->CloseWindow<WarningWindow>();
    engine::Object* fresh = ui->OpenWindow<WarningWindow>(-1);
    EXPECT_NE(old, fresh);
    // Closing a window already on its way out must not reach the newer one of the same class.
    ui->CloseWindow(old, true);
    EXPECT_TRUE(ui->HasWindow<WarningWindow>());
}

TEST_F(UiManagerTest, OpeningAnOpenClassReturnsTheOpenWindow) {
    engine::Object* first = ui->OpenWindow<WarningWindow>(-1);
    // The same pointer comes back and the stack does not grow: an open class is not instantiated
    // twice.
    EXPECT_EQ(ui->OpenWindow<WarningWindow>(-1), first);
    EXPECT_EQ(ui->Windows().size(), 1u);
}

TEST_F(UiManagerTest, WarningShortcutOpensTheMessage) {
    ui->OpenWarningWindow("Purchases restored!");
    ASSERT_TRUE(ui->HasWindow<WarningWindow>());
    EXPECT_EQ(ui->Windows().front()->GetComponent<WarningWindow>()->DescriptionText(),
              "Purchases restored!");
}

}  // namespace
}  // namespace hexfall::test
