/*
 * Asks the player to rate the game with a row of stars and leads on to the next match whatever the
 * answer. Each star's listener calls UpdateStars, which lights the row up to that star and keeps
 * the rating for the send button. Sending or closing first reports the result, then stores when
 * the prompt may return, then restarts the scene and closes the window. Only a full rating also
 * opens the store page.
 */
#include "game/ui/rate_us_window.hpp"

#include <string>

#include "core/analytics/pelago_integration_manager.hpp"
#include "core/managers/game_manager.hpp"
#include "core/managers/rate_us_manager.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/toggle.hpp"
#include "game/economy/game_dynamic_data_container.hpp"
#include "game/economy/rate_us_show_time_constants.hpp"
#include "game/match/match_registry.hpp"
#include "game/match/sample_scene_manager.hpp"

namespace vinto::game::Ui {
namespace {

using match::God;
using match::Registry;

DefaultNamespace::SampleSceneManager& Director() {
    return *Registry().GetManager<DefaultNamespace::SampleSceneManager>();
}

// Read before the answer is stored: 0 means the prompt was never answered.
std::string ShowReason() {
    return God().RateUsShowTime() == 0 ? "first_open" : "reopening";
}

// Has to run before the new show time is stored, because ShowReason reads the old one; otherwise a
// first answer could be reported as "reopening".
void ReportResult(int rating) {
    Registry().GetManager<core::Managers::Integrations::PelagoIntegrationManager>()->RateUsResult(
        ShowReason(), rating);
}

}  // namespace

engine::TemplatePtr RateUsWindow::GetTemplate(engine::Engine& engine) {
    return LoadTemplate(engine, "Prefabs/Windows/RateUsWindow");
}

engine::ui::Toggle* RateUsWindow::Star(int k) const {
    return FindElement<engine::ui::Toggle>("Star" + std::to_string(k));
}

void RateUsWindow::Init() {
    if (auto* send = FindElement<engine::ui::Button>("RateUsButton"))
        send->onClick.Subscribe([this] { OnRateUsButtonClick(); });
    if (auto* close = FindElement<engine::ui::Button>("CustomCloseButton"))
        close->onClick.Subscribe([this] { OnCloseButtonClick(); });
    // Each listener keeps its own k and ignores the toggle's new value. Tapping star 4 when 4 are
    // lit switches it off for a moment, and UpdateStars(4) lights it again.
    for (int k = 1; k <= STARS_COUNT; ++k)
        Listeners[k - 1] = [this, k](bool) { UpdateStars(k); };
    // Comes after the listeners are filled, because this call makes the first subscriptions with
    // them. It also starts the row unlit with rating 0.
    UpdateStars(0);
}

void RateUsWindow::UpdateStars(int index) {
    for (int k = 1; k <= STARS_COUNT; ++k) {
        engine::ui::Toggle* star = Star(k);
        if (!star)
            continue;
        // Off while the toggles are set, so lighting the row never calls back into it.
        engine::SubscriptionId& subscription = _starSubscriptions[k - 1];
        if (subscription != 0)
            star->onValueChanged.Unsubscribe(subscription);
        // With index 3, stars 1 to 3 are lit and the others are off.
        star->SetIsOn(k <= index);
        subscription = star->onValueChanged.Subscribe(Listeners[k - 1]);
    }
    _currentRating = index;
    if (index > 0) {
        if (engine::Transform* hint = FindElement("RateUsButtonContainerAnimation"))
            hint->GetGameObject().SetActive(true);
        // A star is picked: the warning asking for one has been answered.
        if (engine::Transform* warning = FindElement("Warning"))
            warning->GetGameObject().SetActive(false);
    }
}

void RateUsWindow::OnRateUsButtonClick() {
    // Without a star nothing is reported or stored, and the window stays open with the warning
    // shown.
    if (_currentRating == 0) {
        if (engine::Transform* warning = FindElement("Warning"))
            warning->GetGameObject().SetActive(true);
        return;
    }
    ReportResult(_currentRating);
    God().SetRateUsShowTime(Data::RateUsShowTimeConstants::DO_NOT_SHOW);
    if (_currentRating == STARS_COUNT) {
        // The next match loads behind the store page, without the other after-match prompts.
        Director().RestartSceneForce();
        Registry().GetManager<core::Managers::Rate::RateUsManager>()->Show();
    } else {
        Director().RestartScene();
    }
    Close();
}

void RateUsWindow::OnCloseButtonClick() {
    // Closing counts as rating 0, even when a star was already picked.
    ReportResult(0);
    God().SetRateUsShowTime(Data::RateUsShowTimeConstants::WAIT_FOR_WIN_AND_UPDATE_TIME);
    Director().RestartScene();
    Close();
}

}  // namespace vinto::game::Ui
