#include "game/ui/rate_us_window.hpp"

#include <string>

#include "core/analytics/pelago_integration_manager.hpp"
#include "core/managers/game_manager.hpp"
#include "core/managers/rate_us_manager.hpp"
#include "engine/ui/button.hpp"
#include "game/economy/game_dynamic_data_container.hpp"
#include "game/economy/rate_us_show_time_constants.hpp"
#include "game/match/sample_scene_manager.hpp"

namespace vinto::game::Ui {
namespace {

core::Managers::GameManager& Registry() {
    return *core::Managers::GameManager::instance();
}

GameUserData& God() {
    return Registry().GetManager<GameDynamicDataContainer>()->God();
}

DefaultNamespace::SampleSceneManager& Director() {
    return *Registry().GetManager<DefaultNamespace::SampleSceneManager>();
}

// Read before the answer is stored: 0 means the prompt was never answered.
std::string ShowReason() {
    return God().RateUsShowTime() == 0 ? "first_open" : "reopening";
}

void ReportResult(int rating) {
    Registry().GetManager<core::Managers::Integrations::PelagoIntegrationManager>()->RateUsResult(
        ShowReason(), rating);
}

}  // namespace

engine::TemplatePtr RateUsWindow::GetTemplate(engine::Engine& engine) {
    return LoadTemplate(engine, "Prefabs/Windows/RateUsWindow");
}

void RateUsWindow::Init() {
    for (int star = 1; star <= STARS_COUNT; ++star) {
        if (auto* button = FindElement<engine::ui::Button>("Star" + std::to_string(star)))
            button->onClick.Subscribe([this, star] { OnStarClicked(star); });
    }
    if (auto* close = FindElement<engine::ui::Button>("CustomCloseButton"))
        close->onClick.Subscribe([this] { OnCloseButtonClick(); });
}

void RateUsWindow::OnStarClicked(int rating) {
    ReportResult(rating);
    God().SetRateUsShowTime(Data::RateUsShowTimeConstants::DO_NOT_SHOW);
    if (rating == STARS_COUNT) {
        // The next match loads behind the store page, without the other after-match prompts.
        Director().RestartSceneForce();
        Registry().GetManager<core::Managers::Rate::RateUsManager>()->Show();
    } else {
        Director().RestartScene();
    }
    Close();
}

void RateUsWindow::OnCloseButtonClick() {
    ReportResult(0);
    God().SetRateUsShowTime(Data::RateUsShowTimeConstants::WAIT_FOR_WIN_AND_UPDATE_TIME);
    Director().RestartScene();
    Close();
}

}  // namespace vinto::game::Ui
