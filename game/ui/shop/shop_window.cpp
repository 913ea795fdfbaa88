/*
 * Runs the shop: a tab picks the skin type, the list shows that type's skins, and a button unlocks
 * a random one. Init switches to the shop camera, shows the car and subscribes to the player
 * record; Destroy takes back the car, the pending scroll and the subscription. UpdateView rebuilds
 * the list and then schedules a scroll to the worn skin. The scroll finds the cell by its skin,
 * turns its distance from the view's centre into a scroll position and tweens there.
 */
#include "game/ui/shop/shop_window.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/managers/game_manager.hpp"
#include "core/ui/simple_list/simple_list.hpp"
#include "core/ui/ui_manager.hpp"
#include "engine/core/object.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "game/economy/free_money_manager.hpp"
#include "game/economy/game_dynamic_data_container.hpp"
#include "game/economy/game_static_data_container.hpp"
#include "game/economy/skin_manager.hpp"
#include "game/match/match_registry.hpp"
#include "game/match/sample_scene_camera_manager.hpp"
#include "game/match/sample_scene_manager.hpp"
#include "game/ui/main_menu_window.hpp"
#include "game/ui/shop/shop_item.hpp"

namespace vinto::game::Ui::Shop {
namespace {

using match::God;
using match::Registry;

using Skin = core::Data::Static::ResourceStaticData;

// The list is rebuilt at once but laid out in the frame's LateUpdate: scroll a moment later.
constexpr double SCROLL_DELAY = 0.05;
constexpr float SCROLL_SECONDS = 0.5f;

SkinManager& Skins() {
    return *Registry().GetManager<SkinManager>();
}

DefaultNamespace::SampleSceneManager& Director() {
    return *Registry().GetManager<DefaultNamespace::SampleSceneManager>();
}

float CentreX(const engine::Rect& rect) {
    return rect.x + rect.width * 0.5f;
}

}  // namespace

engine::TemplatePtr ShopWindow::GetTemplate(engine::Engine& engine) {
    return LoadTemplate(engine, "Prefabs/Windows/ShopWindow");
}

void ShopWindow::Init() {
    Registry().GetManager<SampleSceneCameraManager>()->ActivateShopCamera();
    Director().ShowCar();
    // Pairs ShowCar with exactly one UnShowCar: Destroy takes the car away only when this is set,
    // and clears it.
    _carShown = true;

    if (auto* toggle = FindElement<engine::ui::Toggle>("TabsContainer.SkinsToggle"))
        toggle->onValueChanged.Subscribe([this](bool isOn) { OnSkinsToggleChanged(isOn); });
    if (auto* toggle = FindElement<engine::ui::Toggle>("TabsContainer.TextsToggle"))
        toggle->onValueChanged.Subscribe([this](bool isOn) { OnTextsToggleChanged(isOn); });

    _godSubscription = God().UserDataChangedEvent.Subscribe([this] { OnGodChanged(); });

    UpdateFreeMoneyButton();
    UpdateView();
}

void ShopWindow::UpdateView() {
    if (auto* list = FindElement<core::Utils::SimpleList::SimpleList>("Items"))
        list->SetData(std::make_shared<const std::vector<const Skin*>>(
            Skins().GetAvailableSkins(_currentSkinType)));
    UpdateUnlockRandomSkinButton();
    Invoke(&ShopWindow::ScrollToCurrent, SCROLL_DELAY);
}

void ShopWindow::UpdateUnlockRandomSkinButton() {
    engine::Transform* element = FindElement("UnlockRandomSkinButton");
    if (!element)
        return;
    const auto& shop = Registry().GetManager<GameStaticDataContainer>()->ShopData;
    if (engine::Transform* amount = engine::FindDescendant(*element, "Amount"))
        if (auto* label = amount->GetGameObject().GetComponent<engine::ui::Text>())
            label->SetText(std::to_string(shop.GetPrice(_currentSkinType)));
    // The button disappears when no skin of this type is locked. While some are, it stays visible
    // but cannot be pressed if CanUnlockRandomSkin refuses.
    element->GetGameObject().SetActive(Skins().HasLockedSkins(_currentSkinType));
    if (auto* button = element->GetGameObject().GetComponent<engine::ui::Button>()) {
        button->interactable = Skins().CanUnlockRandomSkin(_currentSkinType);
        // This method runs again on every change of the player record or tab. Without clearing
        // first, handlers would pile up and one press would unlock several skins. Listeners added
        // elsewhere are removed as well.
        button->onClick.RemoveAllListeners();
        button->onClick.Subscribe([this] { OnUnlockRandomSkinButton(); });
    }
}

void ShopWindow::UpdateFreeMoneyButton() {
    engine::Transform* element = FindElement("FreeMoneyButton");
    if (!element)
        return;
    if (engine::Transform* amount = engine::FindDescendant(*element, "Amount"))
        if (auto* label = amount->GetGameObject().GetComponent<engine::ui::Text>())
            label->SetText(
                std::to_string(Registry().GetManager<FreeMoneyManager>()->GetFreeMoneyAmount()));
    if (auto* button = element->GetGameObject().GetComponent<engine::ui::Button>()) {
        button->onClick.RemoveAllListeners();
        button->onClick.Subscribe([this] { OnFreeMoneyButtonClick(); });
    }
}

void ShopWindow::OnGodChanged() {
    // Only the unlock button needs refreshing: the cells follow the player record themselves, and
    // leaving the list alone keeps its scroll position.
    UpdateUnlockRandomSkinButton();
}

void ShopWindow::OnSkinsToggleChanged(bool) {
    _currentSkinType = Data::SkinType::Skin;
    UpdateView();
}

void ShopWindow::OnTextsToggleChanged(bool) {
    _currentSkinType = Data::SkinType::TextSkin;
    UpdateView();
}

void ShopWindow::OnFreeMoneyButtonClick() {
    OnButtonClick();
    Registry().GetManager<FreeMoneyManager>()->GetFreeMoney();
}

void ShopWindow::OnUnlockRandomSkinButton() {
    OnButtonClick();
    // Null means nothing was unlocked, and the list stays where it is.
    if (const Skin* skin = Skins().UnlockRandomSkin(_currentSkinType))
        ScrollToResource(*skin);
}

void ShopWindow::ScrollToCurrent() {
    // The worn skin is kept separately for each type, so the open tab decides which one to look
    // for; there may be none.
    const Skin* current = _currentSkinType == Data::SkinType::TextSkin
                              ? God().TextSkinResourceStaticData()
                              : God().SkinResourceStaticData();
    if (current)
        ScrollToResource(*current);
}

void ShopWindow::ScrollToResource(const Skin& skin) {
    auto* panel = FindElement<engine::ui::ScrollView>("ItemsPanel");
    auto* list = FindElement<core::Utils::SimpleList::SimpleList>("Items");
    if (!panel || !list || !panel->content)
        return;
    const auto skins = Skins().GetAvailableSkins(_currentSkinType);
    // A skin outside the open tab's list has no cell to scroll to.
    if (std::find(skins.begin(), skins.end(), &skin) == skins.end())
        return;
    // The cell showing the skin; cells of an earlier rebuild still waiting to go are skipped.
    engine::ui::RectTransform* cell = nullptr;
    for (engine::Transform* child : list->GetTransform().Children()) {
        engine::Object& object = child->GetGameObject();
        // The template object can sit among the list's children, yet it is not a cell.
        if (object.IsBeingDestroyed() || list->ListItemTemplate == &object)
            continue;
        auto* item = object.GetComponent<ShopItem>();
        if (item && item->DataAs<Skin>() == &skin)
            cell = object.GetComponent<engine::ui::RectTransform>();
    }
    // A panel without a viewport of its own uses its own rectangle as the visible area.
    auto* viewport = panel->viewport
                         ? panel->viewport.Get()
                         : panel->GetGameObject().GetComponent<engine::ui::RectTransform>();
    if (!cell || !viewport)
        return;
    const engine::Rect view = viewport->CanvasRect();
    const float scrollable = panel->content->CanvasRect().width - view.width;
    // The content fits into the view, so there is nothing to scroll, and the division below would
    // have a zero or negative divisor. The list goes to its start.
    if (scrollable <= 0.0f) {
        ScrollToIndex(0.0f);
        return;
    }
    // For a view 400 wide starting at 0 and content 1000 wide, 600 can be scrolled. At position 0,
    // a cell centred at 500 gives a distance of 200 - 500 = -300, so the target is 0 + 300 / 600 =
    // 0.5. A cell centred at 100 gives about -0.17, which is clamped to 0: cells near an end
    // cannot be centred.
    const float distance = CentreX(view) - CentreX(cell->CanvasRect());
    ScrollToIndex(std::clamp(panel->NormalizedPosition().x - distance / scrollable, 0.0f, 1.0f));
}

// Despite the name, the argument is a normalized position from 0 to 1, not a cell index.
void ShopWindow::ScrollToIndex(float normalizedPosition) {
    auto* panel = FindElement<engine::ui::ScrollView>("ItemsPanel");
    if (!panel)
        return;
    // Leftover movement of the panel and an earlier tween would both fight the new tween over the
    // same position, so both end first.
    panel->StopMovement();
    _scroll.Kill();
    // The start value is read from the panel, so a scroll interrupted halfway goes on from where
    // it stands. The lambdas hold the raw panel pointer, so the tween must not outlive the panel.
    _scroll = engine::tween::Tweens::Of(GetEngine())
                  .To([panel] { return panel->NormalizedPosition().x; },
                      [panel](float x) {
                          panel->SetNormalizedPosition({x, panel->NormalizedPosition().y});
                      },
                      normalizedPosition, SCROLL_SECONDS)
                  .SetTarget(*panel);
}

void ShopWindow::Close() {
    // The way back to the main menu belongs to Close() alone; a window removed without it opens no
    // menu.
    Registry().GetManager<core::UI::UiManager>()->OpenWindow<MainMenuWindow>(-1);
    BaseWindow::Close();
}

void ShopWindow::Destroy() {
    if (_carShown)
        Director().UnShowCar();
    _carShown = false;
    // Both the delayed call and the running tween work on this window's elements, so neither may
    // fire after it is closed.
    CancelInvoke(&ShopWindow::ScrollToCurrent);
    _scroll.Kill();
    UnsubscribeGod();
}

void ShopWindow::OnDestroy() {
    // The player record can outlive the window, and its handler holds this object, so the
    // subscription is dropped even if Destroy() did not run.
    UnsubscribeGod();
}

void ShopWindow::UnsubscribeGod() {
    // Destroy and OnDestroy can both come here; the id is zeroed below, which turns the second
    // call into a no-op.
    if (_godSubscription == 0)
        return;
    auto* registry = core::Managers::GameManager::instance();
    // During shutdown the registry or the player container may be gone already, and God() needs
    // both.
    if (registry && registry->HasManager<GameDynamicDataContainer>())
        God().UserDataChangedEvent.Unsubscribe(_godSubscription);
    _godSubscription = 0;
}

}  // namespace vinto::game::Ui::Shop
