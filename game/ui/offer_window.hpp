#pragma once

#include <string>

#include "core/ui/windows/base_window.hpp"
#include "engine/core/event.hpp"

namespace vinto::core::Data::Static::Chest {
class ChestStaticData;
}
namespace engine::ui {
class Button;
}

namespace vinto::game::Ui {

/// The one-time offer of the after-match chain: the offer chest with its price on "BuyButton"
/// and its money amount on "Items.MoneyPanel.Text". Declining ("CustomCloseButton") or a
/// completed purchase leads on to the next match; a failed purchase leaves the window open
/// with the button usable again.
class OfferWindow : public core::UI::Windows::BaseWindow {
  public:
    using ChestStaticData = core::Data::Static::Chest::ChestStaticData;

    static engine::TemplatePtr GetTemplate(engine::Engine& engine);

    void Init() override;
    void Destroy() override;
    /// Also drops a pending purchase's subscriptions when the window goes without closing.
    void OnDestroy() override;

  private:
    void OnBuyButtonClick();
    void OnBuyCompleted(const ChestStaticData& product);
    void OnBuyFailed(const ChestStaticData* product, const std::string& reason);
    void OnCustomCloseButtonClick();
    void Unsubscribe();

    const ChestStaticData* _chest = nullptr;
    engine::ui::Button* _buyButton = nullptr;
    engine::SubscriptionId _completedSubscription = 0;
    engine::SubscriptionId _failedSubscription = 0;
};

}  // namespace vinto::game::Ui
