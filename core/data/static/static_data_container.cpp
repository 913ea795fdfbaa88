/*
 * Fills the static catalogue from one JSON document and refuses it at the first inconsistency, so
 * that mistakes surface at load and not during play. Load wraps the document in a RecordReader and
 * Read takes resources, then chests, then parameters, because later sections refer to records of
 * earlier ones by Ident and are resolved to plain pointers into the lists. Once the chests are in,
 * their references and their constant nesting are checked across the whole list. The Get functions
 * then search the same lists, which own the records.
 */
#include "core/data/static/static_data_container.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>

#include "engine/core/asset_error.hpp"
#include "engine/core/random.hpp"
#include "engine/expression/expression.hpp"

namespace vinto::core::Data::Static {
namespace {

using Chest::ChestPartItemType;
using Chest::ChestStaticData;

// The spellings accepted in the data, compared exactly, so "resource" is refused. A new enumerator
// needs an entry here before a record can name it.
constexpr std::pair<std::string_view, ChestPartItemType> kItemTypes[] = {
    {"Resource", ChestPartItemType::Resource},
    {"Chest", ChestPartItemType::Chest},
    {"Social", ChestPartItemType::Social},
};

// These words only appear in messages, as in "no resource with Ident 'X'".
constexpr std::string_view kResource = "resource";
constexpr std::string_view kChest = "chest";

// A linear search that returns the first match, or null when there is none. The list keeps
// ownership, so the pointer is good only as long as the record stays in it.
template <class T>
const T* FindByIdent(const std::vector<std::unique_ptr<T>>& list, std::string_view ident) {
    for (const auto& record : list)
        if (record->Ident == ident)
            return record.get();
    return nullptr;
}

// A chest granted inside a chest is opened once per unit of its amount, and the chests it
// grants in turn the same way: amounts beyond this would stall the game in one opening.
constexpr int kMaxNestedChestAmount = 100;

// The names a weight formula may use: the two the chest rules set before evaluating it. Any
// other name would silently count as 0, which is a misspelling far more often than a wish.
constexpr std::string_view kFormulaParameters[] = {"TRIES", "GOODS"};
// The counters a formula is tried with at load: a first opening, a few, very many.
constexpr double kFormulaProbes[] = {0.0, 1.0, 7.0, 1e6};

// Absent fields keep the defaults of ItemData: Resource and bounds 1 and 1. An entry with
// MinAmount 5 therefore has to give MaxAmount as well, since the default 1 would fail the
// comparison below.
void ReadItem(RecordReader& entry, Chest::ItemData& item) {
    entry.ReadEnum<ChestPartItemType>("Type", item.Type, kItemTypes);
    entry.Require("Ident", item.Ident);
    entry.Read("MinAmount", item.MinAmount);
    entry.Read("MaxAmount", item.MaxAmount);
    // With the minimum at least 0 and the maximum at least the minimum, neither bound can be
    // negative once both checks have passed.
    if (item.MinAmount < 0)
        entry.Fail("MinAmount", "must not be negative");
    if (item.MaxAmount < item.MinAmount)
        entry.Fail("MaxAmount",
                   "must be at least MinAmount (" + std::to_string(item.MinAmount) + ")");
    // The limit is inclusive and applies to chests alone: a MaxAmount of 100 passes, 101 fails,
    // and a resource may go higher.
    if (item.Type == ChestPartItemType::Chest && item.MaxAmount > kMaxNestedChestAmount)
        entry.Fail("MaxAmount", "a chest is granted at most " +
                                    std::to_string(kMaxNestedChestAmount) + " times at once, not " +
                                    std::to_string(item.MaxAmount));
}

void ReadPriceItem(RecordReader& entry, Dynamic::User::UserItemData& item) {
    entry.ReadEnum<ChestPartItemType>("Type", item.Type, kItemTypes);
    entry.Require("Ident", item.Ident);
    // Unlike the bounds of a reward, the amount of a price has no default and must be written; 0
    // is accepted.
    entry.Require("Amount", item.Amount);
    if (item.Amount < 0)
        entry.Fail("Amount", "must not be negative");
}

// A weight formula must parse, name only the counters the chest rules set, and give a number
// (not infinity, not NaN) for every count of openings and wins it is tried with.
void CheckWeightFormula(RecordReader& entry, const Chest::ChestPartItem& item) {
    engine::Expression* formula = nullptr;
    try {
        // This call parses the text and leaves the result cached in the entry, so later uses get
        // the same object. Fail never returns, which is why `formula` cannot be null after the try
        // block.
        formula = &item.Expression();
    } catch (const engine::ExpressionError& e) {
        entry.Fail("WeightFormula", e.what());
    }
    // The comparison is exact, so "Tries" is refused just like a name that is entirely foreign.
    for (const std::string& name : formula->Parameters()) {
        if (std::find(std::begin(kFormulaParameters), std::end(kFormulaParameters), name) ==
            std::end(kFormulaParameters))
            entry.Fail("WeightFormula", "unknown name '" + RecordReader::Cut(name) + "' in \"" +
                                            RecordReader::Cut(item.WeightFormula) +
                                            "\" (a formula may use TRIES and GOODS)");
    }
    engine::Random random;
    // Four probes for each counter give 16 pairs, from 0 and 0 up to a million each. A formula
    // that is fine for typical counts but breaks at zero openings is caught by the first pairs.
    for (const double tries : kFormulaProbes) {
        for (const double goods : kFormulaProbes) {
            formula->SetParameter("TRIES", tries);
            formula->SetParameter("GOODS", goods);
            double value = 0.0;
            // A failed evaluation is turned into an AssetError, so the message names the chest and
            // entry and not just the formula.
            try {
                value = formula->Evaluate(random);
            } catch (const engine::ExpressionError& e) {
                entry.Fail("WeightFormula", e.what());
            }
            // The casts below keep the counters readable in the message: "1000000" where
            // std::to_string of the double would give "1000000.000000".
            if (!std::isfinite(value))
                entry.Fail("WeightFormula",
                           "\"" + RecordReader::Cut(item.WeightFormula) + "\" gives " +
                               std::to_string(value) + " for TRIES " +
                               std::to_string(static_cast<long long>(tries)) + " and GOODS " +
                               std::to_string(static_cast<long long>(goods)) +
                               "; a weight must be a number");
        }
    }
    // The formula stays cached in the record after loading. Without this reset, it would keep the
    // last probe's million for both counters.
    formula->SetParameter("TRIES", 0.0);
    formula->SetParameter("GOODS", 0.0);
}

}  // namespace

const ResourceStaticData* StaticDataContainer::GetResourceByIdent(std::string_view ident) const {
    return FindByIdent(ResourcesStatic, ident);
}

const ChestStaticData* StaticDataContainer::GetChestByIdent(std::string_view ident) const {
    return FindByIdent(ChestsStatic, ident);
}

// Matches come in catalogue order, and the result is empty when nothing fits. The postfix "_01"
// finds "Reward_01"; an empty postfix matches every chest.
std::vector<const ChestStaticData*> StaticDataContainer::GetChestsByIdentPostfix(
    std::string_view identPostfix) const {
    std::vector<const ChestStaticData*> out;
    for (const auto& chest : ChestsStatic)
        if (std::string_view(chest->Ident).ends_with(identPostfix))
            out.push_back(chest.get());
    return out;
}

// Compares the whole Type, with no prefix or postfix matching, and keeps catalogue order.
std::vector<const ChestStaticData*> StaticDataContainer::GetChestsByType(
    std::string_view chestType) const {
    std::vector<const ChestStaticData*> out;
    for (const auto& chest : ChestsStatic)
        if (chest->Type == chestType)
            out.push_back(chest.get());
    return out;
}

// Done() runs once the sections are read, so a misspelt top-level name stops the load before
// OnAfterDeserialize. A failure leaves by exception and nothing here undoes what was already read,
// so do not use the container as a catalogue after one.
void StaticDataContainer::Load(const nlohmann::json& document, const std::string& file) {
    RecordReader root(document, file, "");
    Read(root);
    root.Done();
    OnAfterDeserialize();
}

// The order matters: chest entries are checked against the resources, and the parameters resolve
// Idents in both lists, so a list read later would still be empty at that point.
void StaticDataContainer::Read(RecordReader& root) {
    ReadResources(root);
    ReadChests(root);
    ReadParams(root);
}

// Builds the record part of a message, such as "ChestsStatic[3] Reward_01". It works on the raw
// element and accepts a wrong one: without a usable Ident the position alone remains,
// "ChestsStatic[3]".
std::string StaticDataContainer::RecordName(const char* list, const nlohmann::json& element,
                                            std::size_t index) {
    std::string name = RecordReader::Indexed(list, index);
    if (element.is_object()) {
        auto ident = element.find("Ident");
        if (ident != element.end() && ident->is_string() &&
            !ident->get_ref<const std::string&>().empty())
            name.append(" ").append(RecordReader::Cut(ident->get<std::string>()));
    }
    return name;
}

// The callback is empty because a resource adds no fields of its own to the base record.
void StaticDataContainer::ReadResources(RecordReader& root) {
    ReadRecords(root, "ResourcesStatic", ResourcesStatic,
                [](RecordReader&, ResourceStaticData&) {});
}

void StaticDataContainer::ReadChests(RecordReader& root) {
    ReadRecords(root, "ChestsStatic", ChestsStatic,
                [](RecordReader& record, ChestStaticData& chest) {
                    // Absent means 0, which is no cooldown.
                    record.Read("PeriodForCollect", chest.PeriodForCollect);
                    if (chest.PeriodForCollect < 0.0f)
                        record.Fail("PeriodForCollect", "must not be negative");
                    // An absent Price yields an empty array, so the loop does nothing and the
                    // chest is free. Items, below, has to be present but may be empty.
                    const nlohmann::json& price = record.ReadArray("Price");
                    for (std::size_t i = 0; i < price.size(); ++i) {
                        RecordReader entry = record.Element("Price", price, i);
                        ReadPriceItem(entry, chest.Price.emplace_back());
                        // Every entry has its own reader, so the chest's reader cannot notice a
                        // misspelt member inside it; this call does.
                        entry.Done();
                    }
                    const nlohmann::json& items = record.RequireArray("Items");
                    for (std::size_t i = 0; i < items.size(); ++i) {
                        RecordReader entry = record.Element("Items", items, i);
                        // The reference holds only until the next emplace_back, which may move the
                        // entries, so an entry is finished within its own pass.
                        auto& item = chest.Items.emplace_back();
                        ReadItem(entry, item);
                        // Left out, the formula stays "0" and the entry is a constant reward,
                        // which skips the formula check.
                        entry.Read("WeightFormula", item.WeightFormula);
                        // Parsed now rather than at the first opening, which may be a first
                        // start's gift granted while the player's record is being set up.
                        if (!item.IsConstantReward())
                            CheckWeightFormula(entry, item);
                        entry.Done();
                    }
                });
    // Runs after the last chest is read because an entry may name a chest that stands further down
    // the list.
    CheckChestReferences(root.File());
}

void StaticDataContainer::CheckChestReferences(const std::string& file) const {
    // The entries' readers are gone by now, so the record name is rebuilt in the form that
    // RecordName gives.
    auto fail = [&](std::size_t chest, const std::string& field, const std::string& what) {
        throw engine::AssetError(
            file, RecordReader::Indexed("ChestsStatic", chest) + " " + ChestsStatic[chest]->Ident,
            field, what);
    };
    // A Social entry passes unchecked, since its Ident refers to no catalogue record.
    auto check = [&](std::size_t chest, const std::string& field, ChestPartItemType type,
                     const std::string& ident) {
        if (type == ChestPartItemType::Resource && !GetResourceByIdent(ident))
            fail(chest, field, "no resource with Ident '" + ident + "'");
        if (type == ChestPartItemType::Chest && !GetChestByIdent(ident))
            fail(chest, field, "no chest with Ident '" + ident + "'");
    };
    // This pass has to finish before the search for cycles, which relies on every chest Ident
    // leading to a record.
    for (std::size_t c = 0; c < ChestsStatic.size(); ++c) {
        const ChestStaticData& chest = *ChestsStatic[c];
        for (std::size_t i = 0; i < chest.Price.size(); ++i)
            check(c, RecordReader::Indexed("Price", i) + ".Ident", chest.Price[i].Type,
                  chest.Price[i].Ident);
        for (std::size_t i = 0; i < chest.Items.size(); ++i)
            check(c, RecordReader::Indexed("Items", i) + ".Ident", chest.Items[i].Type,
                  chest.Items[i].Ident);
    }

    // Opening a chest expands its constant chest rewards in full, so a chest that reaches itself
    // that way could never finish opening.
    enum class Mark { Unvisited, OnPath, Done };
    // operator[] inserts a missing chest with the value 0, which is Unvisited. That enumerator
    // must stay first for the search to work.
    std::map<const ChestStaticData*, Mark> marks;
    std::vector<std::string> path;
    // A depth-first walk over constant chest rewards. A lambda cannot name itself, so it receives
    // itself as `self`, and the written return type is what permits the recursive call.
    auto visit = [&](auto& self, std::size_t index) -> void {
        const ChestStaticData* chest = ChestsStatic[index].get();
        marks[chest] = Mark::OnPath;
        path.push_back(chest->Ident);
        for (std::size_t i = 0; i < chest->Items.size(); ++i) {
            const auto& item = chest->Items[i];
            // Random chest rewards are not followed, so a chest that may grant itself by chance is
            // accepted.
            if (item.Type != ChestPartItemType::Chest || !item.IsConstantReward())
                continue;
            // Cannot be null, since the pass above has resolved this Ident.
            const ChestStaticData* inner = GetChestByIdent(item.Ident);
            const auto innerIndex = static_cast<std::size_t>(
                std::find_if(ChestsStatic.begin(), ChestsStatic.end(),
                             [&](const auto& c) { return c.get() == inner; }) -
                ChestsStatic.begin());
            // A chest still on the path has been reached from itself. If A grants B and B grants
            // A, the walk enters A, then B, and finds A marked OnPath.
            if (marks[inner] == Mark::OnPath) {
                std::string cycle;
                // Starts at the repeated chest and drops whatever led to it: the path X, A, B with
                // a return to A reads "A > B > A".
                for (auto it = std::find(path.begin(), path.end(), inner->Ident); it != path.end();
                     ++it)
                    cycle += *it + " > ";
                fail(index, RecordReader::Indexed("Items", i) + ".Ident",
                     "chest contains itself through its constant rewards: " + cycle + inner->Ident);
            }
            // A chest marked Done is known to be free of cycles and is not walked again, so two
            // chests may share an inner one without being reported.
            if (marks[inner] == Mark::Unvisited)
                self(self, innerIndex);
        }
        path.pop_back();
        marks[chest] = Mark::Done;
    };
    // Starting from each chest not yet visited also covers those that no other chest grants.
    for (std::size_t c = 0; c < ChestsStatic.size(); ++c)
        if (marks[ChestsStatic[c].get()] == Mark::Unvisited)
            visit(visit, c);
}

void StaticDataContainer::ReadParams(RecordReader& root) {
    {
        RecordReader params = root.RequireObject("BaseParams");
        params.Read("Credits", BaseParams.Credits);
        // The three lists are required even when empty, and on whichever platform the game runs,
        // so a missing one is an error and not "no gifts".
        BaseParams.UserFirstInitChests =
            params.RefList("UserFirstInitChests", ChestsStatic, kChest);
        BaseParams.IosUserFirstInitChests =
            params.RefList("IosUserFirstInitChests", ChestsStatic, kChest);
        BaseParams.AndroidUserFirstInitChests =
            params.RefList("AndroidUserFirstInitChests", ChestsStatic, kChest);
        params.Require("IosAppId", BaseParams.IosAppId);
        params.Done();
    }
    {
        RecordReader params = root.RequireObject("PrivacyParams");
        // Consent stays enabled unless the data turns it off; the two document addresses are
        // required in either case.
        params.Read("Enabled", PrivacyParams.Enabled);
        params.Require("TermsOfServiceURL", PrivacyParams.TermsOfServiceURL);
        params.Require("PrivacyPolicyURL", PrivacyParams.PrivacyPolicyURL);
        params.Done();
    }
    // The section may be left out. When present it must be an object, and as nothing is read from
    // it, Done() refuses any member except "//" remarks.
    if (root.Has("RateUsParams"))
        root.RequireObject("RateUsParams").Done();
    {
        RecordReader params = root.RequireObject("AdsParams");
        params.Require("IsTest", AdsParams.IsTest);
        params.Require("InterstitialInterval", AdsParams.InterstitialInterval);
        params.Require("InterstitialStartSessionDelay", AdsParams.InterstitialStartSessionDelay);
        params.Require("ResetInterstitialShowTimeOnRewarded",
                       AdsParams.ResetInterstitialShowTimeOnRewarded);
        // `nullable` is left at false for both references, so a null or an unknown Ident stops the
        // load and neither pointer is null afterwards.
        AdsParams.AdsDisablerResource =
            params.RequireRef("AdsDisablerResource", ResourcesStatic, kResource);
        AdsParams.AdsDisablerChest = params.RequireRef("AdsDisablerChest", ChestsStatic, kChest);
        RecordReader appodeal = params.RequireObject("Appodeal");
        appodeal.Require("IosAppkey", AdsParams.Appodeal.IosAppkey);
        appodeal.Require("AndroidAppKey", AdsParams.Appodeal.AndroidAppKey);
        // The innermost reader is closed first. The one for AdsParams only knows that "Appodeal"
        // was asked for, not what it holds.
        appodeal.Done();
        params.Done();
    }
    if (root.Has("AnalyticsParams"))
        root.RequireObject("AnalyticsParams").Done();
}

std::string StaticDataContainer::Summary() const {
    // Resources by category, in the order the categories first appear.
    std::vector<std::pair<std::string, int>> categories;
    // Types A, B, A among the resources and four chests give "3 resources (2 A, 1 B), 4 chests".
    // With no resources the brackets stay empty.
    for (const auto& resource : ResourcesStatic) {
        auto it = std::find_if(categories.begin(), categories.end(),
                               [&](const auto& entry) { return entry.first == resource->Type; });
        if (it == categories.end())
            categories.emplace_back(resource->Type, 1);
        else
            ++it->second;
    }
    std::string text = std::to_string(ResourcesStatic.size()) + " resources (";
    for (std::size_t i = 0; i < categories.size(); ++i)
        text += (i ? ", " : "") + std::to_string(categories[i].second) + " " + categories[i].first;
    return text + "), " + std::to_string(ChestsStatic.size()) + " chests";
}

}  // namespace vinto::core::Data::Static
