/*
 * Keeps a list of the match's standings current and its view on the player's row. Enabling finds
 * the child list and subscribes to place changes; both the event and the enabling itself run
 * UpdateList, which fetches a new rating, hands it to the list and then scrolls. ScrollToRow
 * measures the laid-out cells, so it has to follow SetData.
 */
#include "game/ui/rating_container.hpp"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/managers/game_manager.hpp"
#include "core/ui/simple_list/simple_list.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/vertical_layout_group.hpp"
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
    // Fills the list with the places already taken, since the subscription reacts only to later
    // changes.
    UpdateList();
}

void RatingContainer::OnDisable() {
    // Id 0 stands for no subscription. If the GameManager is already gone, only the id is cleared.
    if (_placesSubscription != 0)
        if (auto* registry = core::Managers::GameManager::instance())
            registry->GetManager<GameDynamicDataContainer>()->Temp.OnPlacesChanged.Unsubscribe(
                _placesSubscription);
    _placesSubscription = 0;
}

void RatingContainer::UpdateList() {
    if (!_list)
        return;
    auto rating = std::make_shared<const std::vector<Data::PlaceData>>(
        core::Managers::GameManager::instance()->GetManager<ResultManager>()->GetRating());
    _list->SetData(rating);
    const auto own = std::find_if(rating->begin(), rating->end(),
                                  [](const Data::PlaceData& place) { return place.IsGod; });
    if (own != rating->end())
        ScrollToRow(static_cast<std::size_t>(own - rating->begin()));
}

void RatingContainer::ScrollToRow(std::size_t index) {
    auto* scroll = GetGameObject().GetComponent<engine::ui::ScrollView>();
    auto* column = _list->GetGameObject().GetComponent<engine::ui::VerticalLayoutGroup>();
    auto* content = _list->GetGameObject().GetComponent<engine::ui::RectTransform>();
    auto* view = GetGameObject().GetComponent<engine::ui::RectTransform>();
    if (!scroll || !column || !content || !view)
        return;
    column->Arrange();  // the new rows, where this frame will draw them
    const engine::ui::RectTransform* row = nullptr;
    std::size_t live = 0;
    for (engine::Transform* child : _list->GetTransform().Children()) {
        engine::Object& cell = child->GetGameObject();
        // Inactive or dying cells are not counted, so that the index in the rating matches the row
        // on screen.
        if (!cell.ActiveSelf() || cell.IsBeingDestroyed())
            continue;
        if (live++ == index) {
            row = cell.GetComponent<engine::ui::RectTransform>();
            break;
        }
    }
    if (!row)
        return;
    const engine::Rect list = content->CanvasRect();
    const engine::Rect shown = view->CanvasRect();
    // A list no taller than the view needs no scrolling, and would make the divisor below zero or
    // negative.
    if (list.height <= shown.height) {
        scroll->SetNormalizedPosition({0.0f, 0.0f});
        return;
    }
    // Canvas y grows upwards, so the depth of the row is the list's top edge minus the row's top
    // edge. With 21 rows of 50 and no spacing in a view of 400, the row at index 10 has its middle
    // at 525, and (525 - 200) / (1050 - 400) gives 0.5.
    const float rowTop = (list.y + list.height) - (row->CanvasRect().y + row->sizeDelta.y);
    const float rowMiddle = rowTop + row->sizeDelta.y * 0.5f;
    scroll->SetNormalizedPosition(
        {0.0f, (rowMiddle - shown.height * 0.5f) / (list.height - shown.height)});
}

}  // namespace vinto::game::Ui
