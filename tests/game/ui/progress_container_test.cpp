/*
 * Checks the progress widget of the result window: which area labels, completed markers and bar
 * ends it shows, and how the bar then runs. Each row of the table at the end feeds one run of the
 * single test. That run writes the step count into the document before booting, opens the window
 * and samples it along a timeline.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/slider.hpp"
#include "game/ui/result_window.hpp"
#include "tests/game/ui/windows_fixture.hpp"

namespace hexfall::test {
namespace {

using vinto::game::Ui::ResultWindow;

// The expected values follow from the attempts - 1 steps already made. With 5 steps and 7 attempts
// that is 6: one full area, hence labels 2 and 3, and a remainder of 1, so marker 1 is done and
// the bar runs from 1/5 to 2/5.
struct ProgressCase {
    int stepsCount;
    int attempts;
    std::string current, next;  ///< the area labels
    int completedAtOnce;        ///< markers 1 ... this one are completed from the first frame
    float from, to;             ///< the bar
    std::string popsIn;         ///< the marker completed half a second into the bar's run
};

class ProgressTest : public WindowsTest, public ::testing::WithParamInterface<ProgressCase> {
  protected:
    static std::string Marker(int i) { return "StepsContainer.Step_" + std::to_string(i); }
    static float Bar(engine::Object& window) {
        return Find(window, "Progress.Slider")
            ->GetGameObject()
            .GetComponent<engine::ui::Slider>()
            ->Value();
    }
};

TEST_P(ProgressTest, ShowsTheAreasTheStepsMadeAndRunsTheBarToTheNextStep) {
    const ProgressCase& c = GetParam();
    document["GameParams"]["ProgressStepsCount"] = c.stepsCount;
    Boot();
    God().SetAttemptsCount(c.attempts);
    RecordPlaces(21, 21, 3);
    engine::Object& window = Open<ResultWindow>();
    Frames(1);  // the widget's first frame
    EXPECT_EQ(TextOf(window, "CurrentLevel.Text"), c.current);
    EXPECT_EQ(TextOf(window, "NextLevel.Text"), c.next);
    // The last step of an area has no marker of its own, as the next area's label stands for it.
    // With one step per area the loop does not run.
    for (int i = 1; i < c.stepsCount; ++i)
        EXPECT_EQ(Shown(window, Marker(i) + ".Completed"), i <= c.completedAtOnce) << i;
    EXPECT_FLOAT_EQ(Bar(window), c.from);

    Run(1.4);  // the bar waits a second, then the marker pops in half a second later
    EXPECT_FALSE(Shown(window, c.popsIn + ".Completed"));
    EXPECT_FLOAT_EQ(Bar(window) > c.from ? 1.0f : 0.0f, 1.0f) << "the bar is running";
    // Now 1.6 s in: the two samples lie on either side of the 1.5 s at which the marker completes.
    Run(0.2);
    EXPECT_TRUE(Shown(window, c.popsIn + ".Completed"));
    EXPECT_FALSE(Shown(window, c.popsIn + ".Incompleted"));
    Run(0.6);
    EXPECT_NEAR(Bar(window), c.to, 1e-5);
    Run(1.0);
    EXPECT_NEAR(Find(window, c.popsIn)->LocalScale().x, 1.0f, 1e-3) << "popped in";
}

INSTANTIATE_TEST_SUITE_P(
    Attempts, ProgressTest,
    ::testing::Values(ProgressCase{5, 1, "1", "2", 0, 0.0f, 0.2f, "StepsContainer.Step_1"},
                      ProgressCase{5, 5, "1", "2", 4, 0.8f, 1.0f, "NextLevel"},
                      ProgressCase{5, 7, "2", "3", 1, 0.2f, 0.4f, "StepsContainer.Step_2"},
                      ProgressCase{1, 1, "1", "2", 0, 0.0f, 1.0f, "NextLevel"},
                      ProgressCase{1, 3, "3", "4", 0, 0.0f, 1.0f, "NextLevel"}));

}  // namespace
}  // namespace hexfall::test
