/*
 * Checks a slider from both sides: values set by code and values set by the pointer. Each is
 * clamped to the range and, if asked for, rounded; the result shows as the right anchor of the
 * fill, and a change is reported to the listener. The fixture builds the slider with a track from
 * x 100 to 500, and the pointer tests rely on those numbers.
 */
#include <vector>

#include "engine/ui/slider.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

namespace hexfall::test {
namespace {

using engine::ui::RectTransform;
using engine::ui::Slider;

class Sliders : public UiTest {
  protected:
    Sliders() {
        engine::Object& canvas = MakeCanvas("Canvas");
        engine::Object& object = MakeElement(canvas, "Slider", {100, 100, 400, 40});
        engine::Object& area = MakeElement(object, "FillArea", {0, 0, 400, 40});
        fill = MakeElement(area, "Fill", {0, 0, 0, 0}).GetComponent<RectTransform>();
        // With no size delta the fill spans exactly its anchors, so anchorMax.x alone sets its
        // share of the track.
        fill->sizeDelta = {0, 0};
        MakeImage(area, "Background", {0, 0, 400, 40});
        slider = object.AddComponent<Slider>();
        slider->fillRect = fill;
        slider->onValueChanged.Subscribe([this](float v) { values.push_back(v); });
    }
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    std::vector<float> values;
};

TEST_F(Sliders, ValuesAreClampedRoundedAndShownByTheFill) {
    struct Case {
        float min, max;
        bool whole;
        float set, expected, fill;
    };
    // The fill is (value - min) / (max - min): 3.6 rounds to 4 and fills 4 / 10, and 15 in 10 to
    // 20 fills half. When min equals max the fill is 0, with no division by zero.
    const std::vector<Case> cases = {
        {0, 1, false, 0.25f, 0.25f, 0.25f}, {0, 1, false, 2, 1, 1},        {0, 1, false, -1, 0, 0},
        {0, 10, true, 3.6f, 4, 0.4f},       {10, 20, false, 15, 15, 0.5f}, {5, 5, false, 9, 5, 0},
    };
    for (const Case& c : cases) {
        slider->minValue = c.min;
        slider->maxValue = c.max;
        slider->wholeNumbers = c.whole;
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->Value(), c.expected) << c.set;
        EXPECT_FLOAT_EQ(fill->anchorMax.x, c.fill) << c.set;
        EXPECT_FLOAT_EQ(fill->anchorMin.x, 0) << c.set;
    }
}

TEST_F(Sliders, NotifiesOnlyOnChange) {
    slider->SetValue(0.5f);
    slider->SetValue(0.5f);
    slider->SetValueWithoutNotify(0.7f);
    slider->SetNormalizedValue(0.1f);
    // The repeated 0.5 and the silent 0.7 leave no entry. The last call does, since it moves the
    // value from 0.7 to 0.1.
    EXPECT_EQ(values, (std::vector<float>{0.5f, 0.1f}));
}

TEST_F(Sliders, ThePointerSetsTheValueAlongTheTrack) {
    Press({200, 120});  // a quarter of the way along
    EXPECT_NEAR(slider->Value(), 0.25f, 1e-4);
    Move({240, 120});
    Move({400, 120});
    EXPECT_NEAR(slider->Value(), 0.75f, 1e-4);
    // A drag that leaves the track keeps control of the slider, and the value stops at the
    // maximum.
    Move({900, 120});
    Release({900, 120});
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);

    slider->interactable = false;  // a progress bar
    Click({150, 120});
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
}

}  // namespace
}  // namespace hexfall::test
