#include <limits>

#include <gtest/gtest.h>

#include "engine/ui/fit_in_canvas.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

namespace hexfall::test {
namespace {

class UiScaleTest : public UiTest {
  protected:
    UiScaleTest() {
        // 1280 x 720 against the portrait reference: 2/3 pixel per unit at the designed size.
        engine.GetScreen().width = 1280;
        engine.GetScreen().height = 720;
    }
    /// A centred element of `size` canvas units with the fit on it.
    engine::ui::RectTransform& CentredPanel(engine::Object& canvas, engine::Vec2 size) {
        engine::Object& panel = engine.CreateObject("Panel", &canvas.GetTransform());
        auto* rect = panel.AddComponent<engine::ui::RectTransform>();
        rect->sizeDelta = size;
        panel.AddComponent<engine::ui::FitInCanvas>()->margin = 10.0f;
        return *rect;
    }
};

TEST_F(UiScaleTest, TheUiSizeMultipliesScreenFittedCanvasesOnly) {
    auto* fitted = MakeCanvas("Fitted").GetComponent<engine::ui::Canvas>();
    auto* fixed = MakeCanvas("Fixed").GetComponent<engine::ui::Canvas>();
    fixed->scaleMode = engine::ui::CanvasScaleMode::ConstantPixelSize;
    fixed->scaleFactor = 1.0f;
    const float designed = fitted->ScaleFactor();
    EXPECT_NEAR(designed, 2.0f / 3.0f, 1e-4f);

    Ui().SetUiScale(1.5f);
    EXPECT_NEAR(fitted->ScaleFactor(), designed * 1.5f, 1e-4f);
    EXPECT_NEAR(fitted->CanvasSize().y, 720.0f, 0.1f) << "at 150 % a unit is a pixel here";
    EXPECT_EQ(fixed->ScaleFactor(), 1.0f);

    for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        Ui().SetUiScale(bad);
        EXPECT_EQ(Ui().UiScale(), 1.5f) << bad;
    }
}

TEST_F(UiScaleTest, APanelTooLargeForTheScreenShrinksToFitAndGrowsBackWhenThereIsRoom) {
    engine::Object& canvas = MakeCanvas("Window");
    engine::ui::RectTransform& panel = CentredPanel(canvas, {900, 900});
    Ui().SetUiScale(1.5f);  // the canvas is 1280 x 720 units
    Frame();
    const engine::Rect shown = panel.CanvasRect();
    EXPECT_NEAR(shown.height, 700.0f, 0.5f) << "720 less the margin on both sides";
    EXPECT_NEAR(shown.y, 10.0f, 0.5f);
    EXPECT_NEAR(shown.x + shown.width / 2, 640.0f, 0.5f) << "still centred";

    Ui().SetUiScale(1.0f);  // 1920 x 1080 units: the panel fits as designed
    Frame();
    EXPECT_NEAR(panel.CanvasRect().height, 900.0f, 0.5f);
}

}  // namespace
}  // namespace hexfall::test
