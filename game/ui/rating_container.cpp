/*
 * Fills the child list "List" with the match's rating for as long as the component is enabled.
 * OnEnable finds the list, subscribes to place changes and fills it once itself, since places
 * given out earlier raise no further event. OnDisable drops the subscription, whose handler holds
 * this component.
 */
#include "game/ui/rating_container.hpp"

#include <memory>
#include <vector>

#include "core/managers/game_manager.hpp"
#include "core/ui/simple_list/simple_list.hpp"
#include "engine/core/transform.hpp"
#include "game/economy/game_dynamic_data_container.hpp"
#include "game/match/result_manager.hpp"

namespace vinto::game::Ui {
namespace {

TempDataContainer& Temp() {
    return core::Managers::GameManager::instance()->GetManager<GameDynamicDataContainer>()->Temp;
}

}  // namespace

void RatingContainer::OnEnable() {
    if (engine::Transform* list = engine::FindDescendant(GetTransform(), "List"))
        _list = list->GetGameObject().GetComponent<core::Utils::SimpleList::SimpleList>();
    _placesSubscription = Temp().OnPlacesChanged.Subscribe([this] { UpdateList(); });
    UpdateList();
}

void RatingContainer::OnDisable() {
    // A zero id means nothing is subscribed; the registry is checked too, because it may already
    // be gone at teardown.
    if (_placesSubscription != 0)
        if (auto* registry = core::Managers::GameManager::instance())
            registry->GetManager<GameDynamicDataContainer>()->Temp.OnPlacesChanged.Unsubscribe(
                _placesSubscription);
    _placesSubscription = 0;
}

void RatingContainer::UpdateList() {
    if (!_list)
        return;
    // The vector is built anew on each update, so the list keeps a snapshot of its own.
    auto rating = std::make_shared<const std::vector<Data::PlaceData>>(
        core::Managers::GameManager::instance()->GetManager<ResultManager>()->GetRating());
    _list->SetData(rating);
}

}  // namespace vinto::game::Ui
