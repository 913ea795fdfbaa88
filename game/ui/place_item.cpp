/*
 * Fills one row of the rating list from its place data: name, place number, reward and colours.
 * Awake finds the row's parts and remembers their original colours, and UpdateInternal then
 * redraws the row from its data. The player's own row also starts a pulse and subscribes to the
 * extra reward, whose change redraws the reward alone. Parts that the prefab lacks are skipped.
 */
#include "game/ui/place_item.hpp"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>

#include "core/managers/game_manager.hpp"
#include "engine/core/transform.hpp"
#include "engine/tween/transform_tweens.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/economy/game_dynamic_data_container.hpp"
#include "game/economy/game_static_data_container.hpp"
#include "game/match/place_data.hpp"

namespace vinto::game::Ui {
namespace {

// Splits 0xRRGGBB into its bytes and scales each to 0..1, with full opacity: 0xFFAF32 gives 255,
// 175 and 50, so about 1.0, 0.69 and 0.20.
constexpr engine::Color Rgb(unsigned rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
            1.0f};
}

// Gold, silver and bronze for the first three places; green for the player's own name.
constexpr engine::Color kPodiumColors[] = {Rgb(0xF5F672), Rgb(0x969696), Rgb(0xFFAF32)};
constexpr engine::Color kGodNameColor = Rgb(0xA9FF36);
// The player's row stands out from the others by its ground too, so it is found at a glance.
constexpr engine::Color kGodRowColor = Rgb(0x2F5B3A);
constexpr float kPulseScale = 0.1f;
constexpr float kPulseSeconds = 1.0f;

core::Managers::GameManager& Registry() {
    return *core::Managers::GameManager::instance();
}

TempDataContainer& Temp() {
    return Registry().GetManager<GameDynamicDataContainer>()->Temp;
}

// Null when the path leads nowhere or its object has no Text; Awake and the update methods check
// for it.
engine::ui::Text* FindText(engine::Transform& from, const char* path) {
    engine::Transform* found = engine::FindByPath(from, path);
    return found ? found->GetGameObject().GetComponent<engine::ui::Text>() : nullptr;
}

}  // namespace

void PlaceItem::Awake() {
    _place = FindText(GetTransform(), "Place");
    _name = FindText(GetTransform(), "Name");
    _reward = FindText(GetTransform(), "Reward.Amount");
    // The prefab's colours are kept so that a row which showed the player can return to them when
    // it is given another place.
    if (_place)
        _ownPlaceColor = _place->color;
    if (_name)
        _ownNameColor = _name->color;
    _row = GetGameObject().GetComponent<engine::ui::Image>();
    if (_row)
        _ownRowColor = _row->color;
}

void PlaceItem::OnDestroy() {
    StopFollowingExtraReward();
}

void PlaceItem::UpdateInternal() {
    const auto* place = DataAs<Data::PlaceData>();
    if (!place)
        return;
    if (_name) {
        _name->SetText(place->Name);
        _name->color = place->IsGod ? kGodNameColor : _ownNameColor;
    }
    if (_row)
        _row->color = place->IsGod ? kGodRowColor : _ownRowColor;
    UpdateReward();
    if (_place) {
        // Place counts from 0: 0 shows as "#1" in gold, 2 as "#3" in bronze, and 3 as a plain "4"
        // in the row's own colour.
        const std::string shown = std::to_string(place->Place + 1);
        const bool podium = place->Place >= 0 && place->Place < 3;
        _place->SetText(podium ? "#" + shown : shown);
        _place->color = podium ? kPodiumColors[place->Place] : _ownPlaceColor;
    }
    if (place->IsGod) {
        // The pulse loops without end, so a further update of the same row must not start a second
        // one on top of it.
        if (!_pulse.IsActive())
            _pulse =
                engine::tween::ScaleBy(GetTransform(), engine::Vec3{kPulseScale}, kPulseSeconds)
                    .SetLoops(-1, engine::tween::LoopType::Yoyo)
                    .SetEase(engine::tween::Ease::OutQuad);
        FollowExtraReward();
    } else {
        StopFollowingExtraReward();
    }
}

void PlaceItem::UpdateReward() {
    const auto* place = DataAs<Data::PlaceData>();
    if (!place || !_reward)
        return;
    const auto& params = Registry().GetManager<GameStaticDataContainer>()->GameParams;
    // RatingRewards needs an entry for every place shown, as at() refuses an index without one. An
    // entry with no chest, or with an empty chest, shows 0.
    const auto* chest = params.RatingRewards.at(static_cast<std::size_t>(place->Place));
    int amount = chest && !chest->Items.empty() ? chest->Items.front().MinAmount : 0;
    // Multiplied in 64 bits and then capped, since a large product would overflow int. An amount
    // of 50 with ExtraRatingRewardCount 2 shows 150.
    if (place->IsGod && Temp().ExtraRewarded())
        amount = static_cast<int>(std::min<long long>(
            static_cast<long long>(amount) * (params.ExtraRatingRewardCount + 1),
            std::numeric_limits<int>::max()));
    _reward->SetText(std::to_string(amount));
}

void PlaceItem::FollowExtraReward() {
    // UpdateInternal can run many times for one row; the id keeps it to a single subscription.
    if (_extraRewardSubscription == 0)
        _extraRewardSubscription =
            Temp().OnExtraRewardedChanged.Subscribe([this] { UpdateReward(); });
}

void PlaceItem::StopFollowingExtraReward() {
    if (_extraRewardSubscription == 0)
        return;
    // At shutdown the registry or the data container may go before the row does. Temp() would then
    // have nothing to reach, so only the id is cleared.
    if (auto* registry = core::Managers::GameManager::instance())
        if (registry->HasManager<GameDynamicDataContainer>())
            Temp().OnExtraRewardedChanged.Unsubscribe(_extraRewardSubscription);
    _extraRewardSubscription = 0;
}

}  // namespace vinto::game::Ui
