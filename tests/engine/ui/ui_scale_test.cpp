/*
 * Checks how the user's UI scale and the fit component together decide the size of a canvas on a
 * landscape screen. Each test sets a scale and, where a fit is involved, runs a frame before
 * reading rectangles, because the fit is worked out during the tick. Going back to a smaller scale
 * or hiding the banner then shows that a fit is recomputed and does not stick.
 */
#include <limits>

#include <gtest/gtest.h>

#include "engine/ui/fit_in_canvas.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

namespace hexfall::test {
namespace {

class UiScaleTest : public UiTest {
  protected:
    // The base constructor has already set a portrait screen, so this body replaces its width and
    // height. At 2/3 pixel per unit a canvas measures 1920 x 1080 units.
    UiScaleTest() {
        // 1280 x 720 against the portrait reference: 2/3 pixel per unit at the designed size.
        engine.GetScreen().width = 1280;
        engine.GetScreen().height = 720;
    }
    /// A centred element of `size` canvas units with the fit on it.
    engine::ui::RectTransform& CentredPanel(engine::Object& canvas, engine::Vec2 size) {
        engine::Object& panel = engine.CreateObject("Panel", &canvas.GetTransform());
        auto* rect = panel.AddComponent<engine::ui::RectTransform>();
        // No anchors are set here, so the centring rests on the RectTransform defaults.
        rect->sizeDelta = size;
        panel.AddComponent<engine::ui::FitInCanvas>()->margin = 10.0f;
        return *rect;
    }
};

TEST_F(UiScaleTest, TheUiSizeMultipliesScreenFittedCanvasesThatFollowIt) {
    auto* fitted = MakeCanvas("Fitted").GetComponent<engine::ui::Canvas>();
    auto* fixed = MakeCanvas("Fixed").GetComponent<engine::ui::Canvas>();
    fixed->scaleMode = engine::ui::CanvasScaleMode::ConstantPixelSize;
    fixed->scaleFactor = 1.0f;
    auto* notOurs = MakeCanvas("Ad").GetComponent<engine::ui::Canvas>();
    notOurs->followsUiScale = false;
    // Read before the scale changes, as the baseline for the later comparisons.
    const float designed = fitted->ScaleFactor();
    EXPECT_NEAR(designed, 2.0f / 3.0f, 1e-4f);

    Ui().SetUiScale(1.5f);
    EXPECT_NEAR(fitted->ScaleFactor(), designed * 1.5f, 1e-4f);
    EXPECT_NEAR(fitted->CanvasSize().y, 720.0f, 0.1f) << "at 150 % a unit is a pixel here";
    EXPECT_EQ(fixed->ScaleFactor(), 1.0f);
    EXPECT_NEAR(notOurs->ScaleFactor(), designed, 1e-4f);

    // A rejected value leaves the previous 1.5 in place. NaN is a case of its own because it
    // compares false with everything, so a plain "zero or less" test would let it in.
    for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        Ui().SetUiScale(bad);
        EXPECT_EQ(Ui().UiScale(), 1.5f) << bad;
    }
}

TEST_F(UiScaleTest, APanelTooLargeForTheScreenShrinksToFitAndGrowsBackWhenThereIsRoom) {
    engine::Object& canvas = MakeCanvas("Window");
    engine::ui::RectTransform& panel = CentredPanel(canvas, {900, 900});
    Ui().SetUiScale(1.5f);  // a pixel per unit: the panel wants 900 of the 720 pixels
    Frame();
    const engine::Rect shown = panel.ScreenRect();
    // The room is 720 - 2 * 10 = 700 pixels, so the scale drops from 1 to 700 / 900, about 0.78.
    // The margin does not shrink along with it, or the bottom edge would lie near 7.8 instead of
    // 10.
    EXPECT_NEAR(shown.height, 700.0f, 0.5f) << "720 less the margin on both sides";
    EXPECT_NEAR(shown.y, 10.0f, 0.5f);
    EXPECT_NEAR(shown.x + shown.width / 2, 640.0f, 0.5f) << "still centred";
    EXPECT_NEAR(panel.ScaleFactor(), 700.0f / 900.0f, 1e-4f)
        << "the whole canvas shrinks, so its texts shrink with their boxes";

    Ui().SetUiScale(1.0f);  // 2/3 pixel per unit: 600 pixels fit
    Frame();
    EXPECT_NEAR(panel.ScreenRect().height, 600.0f, 0.5f);
    EXPECT_NEAR(panel.ScaleFactor(), 2.0f / 3.0f, 1e-4f);
}

TEST_F(UiScaleTest, APanelKeepsClearOfABannerAlongTheBottom) {
    engine::Object& banner = MakeCanvas("Banner", 100);
    banner.GetComponent<engine::ui::Canvas>()->besideWindows = true;
    auto& strip =
        *MakeElement(banner, "Strip", {0, 0, 0, 150}).GetComponent<engine::ui::RectTransform>();
    // MakeElement put both anchors in the corner and the width is 0. Moving the right anchor to 1
    // makes the width the parent's full width plus 0.
    strip.anchorMax = {1.0f, 0.0f};  // the full width, 150 units (pixels) tall
    engine::Object& canvas = MakeCanvas("Window");
    engine::ui::RectTransform& panel = CentredPanel(canvas, {1000, 500});
    Ui().SetUiScale(1.5f);  // a pixel per unit, the bottom 150 taken by the banner
    Frame();
    EXPECT_NEAR(Ui().WindowArea().y, 150.0f, 0.5f);
    const engine::Rect shown = panel.ScreenRect();
    EXPECT_NEAR(shown.height, 500.0f, 0.5f) << "it fits above the banner unscaled";
    // Centred on the screen, the panel would start at (720 - 500) / 2 = 110. It moves up just as
    // far as needed, to 150 + 10, and is not centred again in the remaining area, which would give
    // 185.
    EXPECT_NEAR(shown.y, 160.0f, 0.5f) << "moved up to clear the banner and the margin";

    banner.SetActive(false);
    Frame();
    EXPECT_NEAR(panel.ScreenRect().y, 110.0f, 0.5f) << "back in the middle without a banner";
}

TEST_F(UiScaleTest, AFullScreenLayoutKeepsTheLeastRoomItWasLaidOutFor) {
    engine::Object& canvas = MakeCanvas("Shop");
    engine::Object& area = engine.CreateObject("SafeArea", &canvas.GetTransform());
    area.AddComponent<engine::ui::RectTransform>()->Stretch();
    auto* fit = area.AddComponent<engine::ui::FitInCanvas>();
    // The zero width sets no lower limit, so height alone decides. A canvas 720 units tall must
    // shrink to a scale of 0.72 to hold 1000 units.
    fit->minSize = {0.0f, 1000.0f};
    fit->margin = 0.0f;
    Ui().SetUiScale(1.5f);  // 720 units tall: too short
    Frame();
    engine::ui::Canvas& shop = *canvas.GetComponent<engine::ui::Canvas>();
    EXPECT_NEAR(shop.CanvasSize().y, 1000.0f, 0.5f);
    Ui().SetUiScale(1.0f);  // 1080 units: room enough
    Frame();
    EXPECT_NEAR(shop.CanvasSize().y, 1080.0f, 0.5f);
}

}  // namespace
}  // namespace hexfall::test
