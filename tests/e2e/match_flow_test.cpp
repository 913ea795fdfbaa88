/*
 * Plays one whole round through the windows a player would use: menu, match, loss, result window
 * and next match. Buttons are invoked through their click handlers, and the waits are bounded by
 * time limits, so a stalled step fails instead of hanging.
 */
#include <string>

#include <gtest/gtest.h>

#include "core/utils/scene_object_utils.hpp"
#include "engine/ui/button.hpp"
#include "game/ui/main_menu_window.hpp"
#include "game/ui/result_window.hpp"
#include "tests/game/match/match_fixture.hpp"

namespace hexfall::test {
namespace {

class MatchFlowTest : public MatchTest {
  protected:
    // Looks for the button only inside the first window that carries component W. It returns false
    // when there is no such window or no button of that name in it.
    template <class W>
    bool Press(const std::string& button) {
        for (engine::Object* window : vinto::game::match::Windows().Windows()) {
            if (!window->GetComponent<W>())
                continue;
            engine::Transform* found =
                vinto::core::Utils::SceneObjectUtils::FindDescendentTransform(
                    &window->GetTransform(), button);
            auto* control =
                found ? found->GetGameObject().GetComponent<engine::ui::Button>() : nullptr;
            if (!control)
                return false;
            control->onClick.Invoke();
            return true;
        }
        return false;
    }
};

TEST_F(MatchFlowTest, FromTheMenuThroughALossAndTheResultWindowToTheNextMatch) {
    Boot();
    God().SetAttemptsCount(1);  // no fly-in, no interstitial yet
    Reload();
    ASSERT_TRUE(Press<vinto::game::Ui::MainMenuWindow>("ContinueButton"));
    // The match counts as under way once all expected bots exist and the last in the list can
    // move. The size is compared first, so back() is not reached on a shorter list.
    ASSERT_TRUE(RunUntil(
        [&] {
            const auto bots = director->Bots();
            return static_cast<int>(bots.size()) == ExpectedBots() && bots.back()->Moveable;
        },
        20.0));
    Fall(*director->UserCharacter());
    Run(0.5);
    ASSERT_TRUE(Open<vinto::game::Ui::ResultWindow>());
    // This reference tests false once the old level is destroyed, which is how the wait below
    // tells the reloaded scene from the one just played.
    const engine::Ref<engine::Object> level(
        &vinto::core::Utils::SceneObjectUtils::FindDescendentTransformByPathOnRootTransform(
             "LevelContainer")
             ->GetGameObject());
    ASSERT_TRUE(Press<vinto::game::Ui::ResultWindow>("NextLevelButton"));
    ASSERT_TRUE(RunUntil([&] { return !level && director->IsInited(); }, 5.0));
    EXPECT_EQ(God().AttemptsCount(), 2);
    EXPECT_TRUE(Open<vinto::game::Ui::MainMenuWindow>());
    EXPECT_FALSE(Open<vinto::game::Ui::ResultWindow>());
    ASSERT_NE(director->UserCharacter(), nullptr);
    EXPECT_FALSE(director->UserCharacter()->Moveable);
}

}  // namespace
}  // namespace hexfall::test
