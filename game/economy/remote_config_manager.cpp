/*
 * Turns a server-delivered text into the live skin schedule. Awake subscribes to the service and
 * asks for values; OnFetchCompleted lets through only remote deliveries that hold the key, and
 * ApplySkinsFilter parses the text and replaces the schedule. Parsing finishes completely before
 * the schedule is touched, so one bad entry rejects the whole text and never leaves a half-filled
 * list.
 */
#include "game/economy/remote_config_manager.hpp"

#include <limits>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/managers/game_manager.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/json_depth.hpp"
#include "engine/core/log.hpp"
#include "engine/services/remote_config_service.hpp"
#include "game/economy/game_static_data_container.hpp"

namespace vinto::game {
namespace {

using core::Managers::GameManager;
using engine::services::RemoteConfigService;

/// The entries of the text, or none with the reason in `why`.
std::optional<std::vector<RemoteConfigManager::SkinFilter>> ParseSkinFilters(std::string_view text,
                                                                             std::string& why) {
    // Depth is measured on the raw text before any document is built, so text nested too deeply is
    // refused without being parsed.
    if (engine::JsonNestingDepth(text) > engine::kMaxUntrustedJsonDepth) {
        why = "nested deeper than " + std::to_string(engine::kMaxUntrustedJsonDepth) + " levels";
        return std::nullopt;
    }
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        why = std::string("not JSON: ") + e.what();
        return std::nullopt;
    }
    if (!document.is_array()) {
        why = "not a JSON array";
        return std::nullopt;
    }
    std::vector<RemoteConfigManager::SkinFilter> filters;
    for (std::size_t i = 0; i < document.size(); ++i) {
        const auto& entry = document[i];
        const std::string where = "entry " + std::to_string(i);
        if (!entry.is_object()) {
            why = where + " is not an object";
            return std::nullopt;
        }
        const auto ident = entry.find("Ident");
        if (ident == entry.end() || !ident->is_string()) {
            why = where + ": \"Ident\" must be a string";
            return std::nullopt;
        }
        const auto attempt = entry.find("Attempt");
        // A number written as 3.0 is stored as floating point and is refused here too.
        if (attempt == entry.end() || !attempt->is_number_integer()) {
            why = where + ": \"Attempt\" must be a whole number";
            return std::nullopt;
        }
        // The parser keeps non-negative integers as unsigned and negative ones as signed, so each
        // is compared in its own type. Reading 18446744073709551615 as signed first would turn it
        // into -1 and let it pass. Negative attempts within int's range are accepted.
        const bool fits = attempt->is_number_unsigned()
                              ? attempt->get<std::uint64_t>() <=
                                    static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                              : attempt->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                    attempt->get<std::int64_t>() <= std::numeric_limits<int>::max();
        if (!fits) {
            why = where + ": \"Attempt\" is out of range";
            return std::nullopt;
        }
        // The range check above makes both conversions lossless.
        filters.push_back(
            {ident->get<std::string>(), static_cast<int>(attempt->get<std::int64_t>())});
    }
    return filters;
}

}  // namespace

void RemoteConfigManager::Awake() {
    GameManager* registry = GameManager::instance();
    // A second copy leaves before subscribing, so its _subscription stays 0 and its OnDestroy has
    // nothing to remove.
    if (registry && registry->HasManager<RemoteConfigManager>() &&
        registry->GetManager<RemoteConfigManager>() != this) {
        SetEnabled(false);
        GetEngine().Destroy(*this);
        return;
    }
    auto& service = GetEngine().GetSubsystem<RemoteConfigService>();
    // Subscribed before the request, so that an answer delivered during the call is not missed.
    _subscription = service.FetchCompleted.Subscribe(
        [this](const engine::services::ConfigResponse& response) { OnFetchCompleted(response); });
    service.FetchConfigs({}, {});
}

void RemoteConfigManager::OnDestroy() {
    if (!_subscription)
        return;
    // The service is searched for rather than demanded, since it may already be gone when this
    // component is destroyed.
    if (auto* service = GetEngine().FindSubsystem<RemoteConfigService>())
        service->FetchCompleted.Unsubscribe(_subscription);
    _subscription = 0;
}

void RemoteConfigManager::OnFetchCompleted(const engine::services::ConfigResponse& response) {
    // Values from defaults or the cache must not replace the schedule already in force.
    if (response.requestOrigin != engine::services::ConfigOrigin::Remote)
        return;
    const auto& config = GetEngine().GetSubsystem<RemoteConfigService>().AppConfig();
    if (!config.HasKey(SKINS_FILTER_KEY))
        return;
    ApplySkinsFilter(config.GetString(SKINS_FILTER_KEY, ""));
}

bool RemoteConfigManager::ApplySkinsFilter(std::string_view text) {
    const std::string prefix = std::string("RemoteConfigManager: ") + SKINS_FILTER_KEY;
    // A quick test that gives text without any array its own message. An object such as {"a":[]}
    // gets past it and is refused by the parser as not an array.
    if (text.find('[') == std::string_view::npos) {
        engine::log::Warning(prefix + " holds no array; the skin schedule stays as it is");
        return false;
    }
    std::string why;
    const auto filters = ParseSkinFilters(text, why);
    if (!filters) {
        // Entry reasons need a linking word: "is invalid, entry 2 is not an object" against "is
        // not a JSON array".
        engine::log::Warning(prefix + " is " + (why.starts_with("entry") ? "invalid, " : "") + why +
                             "; the skin schedule stays as it is");
        return false;
    }
    auto* catalogue = GameManager::instance()->GetManager<GameStaticDataContainer>();
    auto& schedule = catalogue->GameParams.CurrentSkinsFilterByAttemptsCount;
    // Reached only with a fully valid list. An empty array is valid as well: it empties the
    // schedule and returns true. Entries keep the order of the text, and repeated identifiers are
    // kept.
    schedule.clear();
    for (const auto& filter : *filters)
        schedule.push_back({catalogue->GetResourceByIdent(filter.Ident), filter.Attempt});
    engine::log::Debug(prefix + ": the skin schedule now has " + std::to_string(schedule.size()) +
                       " entr" + (schedule.size() == 1 ? "y" : "ies") + " from the server");
    return true;
}

}  // namespace vinto::game
