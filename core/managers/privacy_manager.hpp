#pragma once

#include "core/data/dynamic/user/privacy_data.hpp"
#include "core/data/static/params/privacy_params_static_data.hpp"
#include "core/managers/i_base_manager.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"

namespace vinto::core::Managers::Privacy {

/// Privacy consent. Consent counts as given when the designer switched it off or the stored
/// status is Accepted (the dynamic data container's record, saved under "privacy"). From its
/// first frame, once the player's record is loaded, it checks consent once per run: the consent
/// window opens when it is not given. Documents open in the system's browser. Analytics held
/// for consent go out once it is given.
class PrivacyManager : public engine::Component, public IBaseManager {
  public:
    /// Raised by Check() when consent is given and by every Accept().
    engine::Event<> OnChanged;
    /// False for a run that sends nothing (the bots-only arena): it has nothing to ask about,
    /// so Check() opens no window (and gives no consent either). Set before the first frame.
    bool AsksForConsent = true;

    [[nodiscard]] bool Accepted() const;
    /// The rule behind Accepted(): consent switched off by the designer, or stored as Accepted.
    [[nodiscard]] static bool IsAccepted(const Data::Static::PrivacyParamsStaticData& params,
                                         const Data::Dynamic::User::PrivacyData& record);
    /// Raises OnChanged when consent is given; otherwise opens the consent window on top.
    void Check();
    /// Stores Accepted (saved once, when it changes) and raises OnChanged.
    void Accept();
    void OpenPrivacyPolicy();
    void OpenTermsOfService();

    void Start() override;
    void OnDestroy() override;

  private:
    engine::SubscriptionId _userLoaded = 0;
};

}  // namespace vinto::core::Managers::Privacy
