/*
 * Decides when a chest can be opened and turns it into a flat list of rewards. AddChestToUser
 * checks the price, has ExpandChest build the list, then charges the user and grants the items.
 * Expand calls itself for chests inside chests and uses DrawRandomReward for the random part.
 * Counts and times live in the dynamic data container, chest definitions in the static one, so
 * both must be registered with the GameManager first.
 */
#include "core/managers/chests_manager.hpp"

#include <algorithm>
#include <set>
#include <string>

#include "core/data/dynamic/dynamic_data_container.hpp"
#include "core/data/static/chest/chest_static_data.hpp"
#include "core/data/static/static_data_container.hpp"
#include "core/managers/game_manager.hpp"
#include "core/ui/localization_manager.hpp"
#include "core/ui/ui_manager.hpp"
#include "core/utils/time_utils.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace vinto::core::Managers {
namespace {

using Data::Static::Chest::ChestPartItem;
using Data::Static::Chest::ChestPartItemType;
using Data::Static::Chest::ChestStaticData;

Data::Dynamic::Chest::ChestsDataContainer& ChestState() {
    return GameManager::instance()->GetManager<Data::Dynamic::DynamicDataContainer>()->Chests;
}

const Data::Static::StaticDataContainer& Catalogue() {
    return *GameManager::instance()->GetManager<Data::Static::StaticDataContainer>();
}

bool LeadsToNonChestReward(const ChestPartItem& entry, std::set<std::string>& visited);

// Depth-first over the chests an entry names; each chest is explored once, so chests that
// name each other end the search instead of recursing.
bool ChestLeadsToNonChestReward(const ChestStaticData& chest, std::set<std::string>& visited) {
    // If A names only B and B names only A, the search enters A, then B, and finds A already
    // visited, so neither leads to a reward.
    if (!visited.insert(chest.Ident).second)
        return false;
    for (const auto* list : {&chest.ConstantReward(), &chest.RandomReward()})
        for (const ChestPartItem* entry : *list)
            if (LeadsToNonChestReward(*entry, visited))
                return true;
    return false;
}

bool LeadsToNonChestReward(const ChestPartItem& entry, std::set<std::string>& visited) {
    if (entry.Type != ChestPartItemType::Chest)
        return true;
    const ChestStaticData* nested = Catalogue().GetChestByIdent(entry.Ident);
    // A chest the catalogue lacks counts as leading nowhere, which keeps such an entry out of the
    // random draw.
    return nested && ChestLeadsToNonChestReward(*nested, visited);
}

}  // namespace

// State shared by all levels of one opening. The refused flag is needed beside the returned list
// because an empty list can also be a valid result; once set, it makes each enclosing level give
// up.
struct ChestsManager::Expansion {
    int depth = 0;
    bool refused = false;
};

bool ChestsManager::GetChestWasOpen(const ChestStaticData& chest) const {
    return ChestState().GetChestCounts(chest) > 0;
}

double ChestsManager::GetChestRemainTime(const ChestStaticData& chest) const {
    const std::uint32_t last = ChestState().GetChestLastUpdateTime(chest);
    // A time of 0 stands for no recorded update, so there is nothing to wait for. Otherwise, with
    // a last time of 1000 and a period of 300, the result at 1100 is 200, and from 1300 on it is
    // 0.
    if (last == 0)
        return 0.0;
    const double now = Utils::TimeUtils::EpochNow(GetEngine());
    return std::max(0.0, static_cast<double>(last) + chest.PeriodForCollect - now);
}

bool ChestsManager::CanOpenChest(const ChestStaticData& chest, const UserData& user) const {
    return user.HasItems(chest.Price) &&
           (chest.PeriodForCollect == 0.0f || GetChestRemainTime(chest) == 0.0);
}

ChestsManager::Items ChestsManager::NeedToOpenChest(const ChestStaticData& chest,
                                                    const UserData& user) const {
    return user.NeedItems(chest.Price);
}

// Tests the price only; the waiting period is CanOpenChest's test. No value means the user can't
// pay, while an empty list means the opening gave nothing. Listeners of onUpdated are called in
// both the granted and the refused case, but not when the price is lacking.
std::optional<ChestsManager::Items> ChestsManager::AddChestToUser(const ChestStaticData& chest,
                                                                  UserData& user) {
    if (!user.HasItems(chest.Price))
        return std::nullopt;
    Items result = ExpandChest(chest, user);
    // An empty result from a chest that does define items is treated as a failed opening: the user
    // keeps the price and the chest's count stays. A chest defined without items is charged and
    // counted as usual.
    if (result.empty() && !chest.Items.empty()) {
        ShowMaintenanceWarning();
    } else {
        user.RemoveItems(chest.Price);
        user.AddItems(result);
        ChestState().IncreaseChest(chest);
    }
    onUpdated.Invoke();
    return result;
}

// More than a preview: the random draw inside raises the stored part counts, although no price is
// taken and no item is granted.
ChestsManager::Items ChestsManager::ExpandChestFull(const ChestStaticData& chest,
                                                    const UserData& user) {
    return ExpandChest(chest, user);
}

ChestsManager::Items ChestsManager::ExpandChest(const ChestStaticData& chest,
                                                const UserData& user) {
    Expansion expansion;
    Items result = Expand(chest, user, expansion);
    // A refusal at any depth discards the whole list, so rewards gathered before it are not handed
    // out.
    if (expansion.refused)
        return {};
    return result;
}

// Collects the constant rewards and at most one random reward, then opens the chests among them in
// place. Coins, two of chest B and gems become coins, gems, then the contents of the first B and
// of the second. Nested results come back already free of chests, so the scan simply walks past
// them.
ChestsManager::Items ChestsManager::Expand(const ChestStaticData& chest, const UserData& user,
                                           Expansion& expansion) {
    Items result;
    for (const ChestPartItem* entry : chest.ConstantReward())
        AddChestPartItemToResuts(result, *entry);
    if (const ChestPartItem* drawn = DrawRandomReward(chest, user)) {
        // Recorded at once, so a later draw from the same chest within this opening already sees
        // the raised count in GOODS.
        ChestState().IncreaseChestPartCount(chest, *drawn);
        engine::log::Debug("Выдано " + chest.Ident + " " + drawn->Ident);
        AddChestPartItemToResuts(result, *drawn);
    }

    // Nested chests: each chest item is replaced, at the end of the list, by the full
    // expansion of that chest, once per unit of its amount.
    std::size_t position = 0;
    while (position < result.size()) {
        if (result[position].Type != ChestPartItemType::Chest) {
            ++position;
            continue;
        }
        // Copied because the erase and the later inserts invalidate references into the list. The
        // position is not advanced after the erase, as the next item has moved into this slot.
        const Data::Dynamic::User::UserItemData item = result[position];
        result.erase(result.begin() + static_cast<std::ptrdiff_t>(position));
        const ChestStaticData* nested = Catalogue().GetChestByIdent(item.Ident);
        if (!nested) {
            engine::log::Error("ChestsManager: chest '" + chest.Ident + "' grants chest '" +
                               item.Ident + "', which the catalogue lacks; the opening is refused");
            expansion.refused = true;
            return {};
        }
        // The outermost chest has depth 0, so MAX_NESTING levels may lie below it. This is what
        // ends the recursion when constant rewards form a cycle.
        if (expansion.depth >= MAX_NESTING) {
            engine::log::Error("ChestsManager: chest '" + chest.Ident +
                               "' nests chests more than " + std::to_string(MAX_NESTING) +
                               " levels deep (chests that contain each other); the opening is "
                               "refused");
            expansion.refused = true;
            return {};
        }
        // Each unit is a separate expansion with its own random draw, so two of the same chest can
        // give different items. An amount of 0 just removes the chest entry.
        for (int i = 0; i < item.Amount; ++i) {
            ++expansion.depth;
            Items inner = Expand(*nested, user, expansion);
            --expansion.depth;
            if (expansion.refused)
                return {};
            result.insert(result.end(), inner.begin(), inner.end());
        }
    }
    return result;
}

// Picks one entry by weight in two passes: the first sorts the eligible entries into pools and
// sums their weights, the second walks the chosen pool. Returns nullptr when no entry is eligible,
// and the caller then adds no random reward.
const ChestPartItem* ChestsManager::DrawRandomReward(const ChestStaticData& chest,
                                                     const UserData& user) {
    auto& state = ChestState();
    engine::Random& random = GetEngine().GetRandom();
    std::vector<const ChestPartItem*> priority;
    std::vector<const ChestPartItem*> weighted;
    float prioritySum = 0.0f;
    float weightedSum = 0.0f;
    for (const ChestPartItem* entry : chest.RandomReward()) {
        if (!CanOpenChestPart(*entry, user))
            continue;
        if (entry->IsConstantWeight()) {
            weighted.push_back(entry);
            weightedSum += 1.0f;
            continue;
        }
        engine::Expression& formula = entry->Expression();
        // Both parameters must be set before the formula is evaluated. The second pass evaluates
        // it again without setting them, so it relies on the values given here.
        formula.SetParameter("TRIES", state.GetChestTries(chest));
        formula.SetParameter("GOODS", state.GetChestPartCounts(chest, *entry));
        const double weight = formula.Evaluate(random);
        // A formula that yields exactly 1 makes its entry a priority: as soon as one exists, the
        // draw leaves out all other entries. Constant-weight entries were handled above and can't
        // become priorities.
        if (weight == 1.0) {
            priority.push_back(entry);
            prioritySum += 1.0f;
        } else {
            weighted.push_back(entry);
            // A negative weight adds nothing to the sum, and the walk below skips it in the same
            // way, so it can't shift the other entries' shares.
            if (weight >= 0.0)
                weightedSum += static_cast<float>(weight);
        }
    }
    const bool usePriority = !priority.empty();
    const auto& pool = usePriority ? priority : weighted;
    // Each weight is a stretch of the range. With formula weights 2 and 3, a draw of 1.5 falls to
    // -0.5 at the first entry and picks it; a draw of 4 leaves 2, then -1, and picks the second.
    float r = random.Range(0.0f, usePriority ? prioritySum : weightedSum);
    const ChestPartItem* lastWeighted = nullptr;
    for (const ChestPartItem* entry : pool) {
        const double weight = entry->Expression().Evaluate(random);
        if (weight >= 0.0)
            r -= static_cast<float>(weight);
        if (r <= 0.0f)
            return entry;
        if (weight > 0.0)
            lastWeighted = entry;
    }
    // Single-precision sums can leave a sliver above 0 when r was drawn at the very top of the
    // range; that draw belongs to the last entry that has weight.
    return lastWeighted;
}

bool ChestsManager::CanOpenChestPart(const ChestPartItem& chestPartItem,
                                     const UserData& /*user*/) const {
    // A fresh set for each entry, or a chest explored for one entry would count as a dead end for
    // the next.
    std::set<std::string> visited;
    return LeadsToNonChestReward(chestPartItem, visited);
}

void ChestsManager::AddChestPartItemToResuts(Items& result, const ChestPartItem& chestPartItem) {
    // Equal bounds give the amount without using up a random number. For a chest entry the amount
    // is how many times Expand will open that chest.
    const int amount =
        chestPartItem.MinAmount == chestPartItem.MaxAmount
            ? chestPartItem.MinAmount
            : GetEngine().GetRandom().Range(chestPartItem.MinAmount, chestPartItem.MaxAmount);
    result.push_back({chestPartItem.Type, chestPartItem.Ident, amount});
}

void ChestsManager::ShowMaintenanceWarning() {
    auto* registry = GameManager::instance();
    const std::string text =
        registry->GetManager<LocalizationManager>()->GetTranslation("VintoCore.Chests.Maintenance");
    registry->GetManager<UI::UiManager>()->OpenWarningWindow(text);
}

}  // namespace vinto::core::Managers
