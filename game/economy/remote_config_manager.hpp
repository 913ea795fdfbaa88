#pragma once

#include <string>
#include <string_view>

#include "core/managers/i_base_manager.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"

namespace engine::services {
struct ConfigResponse;
}

namespace vinto::game {

/// Applies remote configuration: once, at creation, it asks the engine's remote-configuration
/// service for the current values; a fresh delivery from the server (not from defaults or the
/// cache) holding "SkinsFilterByAttemptsCount_android" replaces the skin schedule
/// (GameParams.CurrentSkinsFilterByAttemptsCount). The value is untrusted text: it must be a JSON
/// array of objects with a string "Ident" and a whole-number "Attempt"; anything else leaves the
/// schedule as it was and is logged with the reason. An "Ident" that names no resource becomes an
/// entry without a skin, which holds nothing back. It is placed on the registry's scene object;
/// a copy on a scene object of a later load finds one registered and removes itself.
class RemoteConfigManager : public engine::Component, public core::Managers::IBaseManager {
  public:
    static constexpr const char* SKINS_FILTER_KEY = "SkinsFilterByAttemptsCount_android";

    /// One entry of the remote value.
    struct SkinFilter {
        std::string Ident;
        int Attempt = 0;
    };

    /// Replaces the skin schedule from the remote text; false (schedule unchanged, reason
    /// logged) when the text is not a valid schedule.
    bool ApplySkinsFilter(std::string_view text);

    void Awake() override;
    void OnDestroy() override;

  private:
    void OnFetchCompleted(const engine::services::ConfigResponse& response);

    engine::SubscriptionId _subscription = 0;
};

}  // namespace vinto::game
