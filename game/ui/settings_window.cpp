/*
 * Connects the settings screen to the managers that hold the settings. Init finds and wires the
 * buttons, and each click changes a manager and then redraws from what that manager reports, so
 * the window keeps no copy of a setting. The one state of its own is _capturing, the steering side
 * waiting for a key: it is set when a capture begins, cleared when the capture answers, and read
 * by ShowAccessibility.
 */
#include "game/ui/settings_window.hpp"

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "core/device/accessibility_manager.hpp"
#include "core/device/sound_manager.hpp"
#include "core/device/vibro_manager.hpp"
#include "core/managers/game_manager.hpp"
#include "core/managers/privacy_manager.hpp"
#include "core/managers/shop/shop_manager.hpp"
#include "core/ui/localization_manager.hpp"
#include "core/ui/ui_texts.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/fit_in_canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/match/match_registry.hpp"

namespace vinto::game::Ui {
namespace {

using match::Registry;

// The accessors here dereference the registry's answer unchecked, so these managers must be
// registered before the window is used.
core::Sound::SoundManager& Sounds() {
    return *Registry().GetManager<core::Sound::SoundManager>();
}

core::Managers::Vibro::VibroManager& Vibro() {
    return *Registry().GetManager<core::Managers::Vibro::VibroManager>();
}

core::Managers::Shop::ShopManager& Shop() {
    return *Registry().GetManager<core::Managers::Shop::ShopManager>();
}

using core::Managers::Accessibility::AccessibilityManager;
using core::Managers::Accessibility::BindResult;
using core::Managers::Accessibility::TilePalette;

AccessibilityManager& Accessibility() {
    return *Registry().GetManager<AccessibilityManager>();
}

core::Managers::LocalizationManager& Localization() {
    return *Registry().GetManager<core::Managers::LocalizationManager>();
}

// The key of a steering text for one side: "Settings.KeyBound" → "Settings.KeyBound.Left".
std::string SideKey(const char* key, core::Managers::Accessibility::SteerSide side) {
    return std::string(key) +
           (side == core::Managers::Accessibility::SteerSide::Left ? ".Left" : ".Right");
}

// Gives the button name that both the wiring and the label path build on: the left side's key is
// shown in "SteerLeftButton.Value".
const char* SteerButton(core::Managers::Accessibility::SteerSide side) {
    return side == core::Managers::Accessibility::SteerSide::Left ? "SteerLeftButton"
                                                                  : "SteerRightButton";
}

}  // namespace

engine::TemplatePtr SettingsWindow::GetTemplate(engine::Engine& engine) {
    return LoadTemplate(engine, "Prefabs/Windows/SettingsWindow");
}

void SettingsWindow::Init() {
    // Turns a missing button into an exception that names it. The three lookups below run before
    // the first Subscribe, so an incomplete template fails with nothing wired yet.
    auto required = [this](const char* name) {
        auto* button = FindElement<engine::ui::Button>(name);
        if (!button)
            throw std::runtime_error(std::string("SettingsWindow: the template has no ") + name);
        return button;
    };
    auto* sound = required("SoundButton");
    auto* restore = required("IAPRestoreButton");
    auto* privacy = required("PrivacyPolicyButton");

    sound->onClick.Subscribe([this] { OnSoundButtonClick(); });
    CheckSoundIcons();
    // Optional, unlike the three above: without the button neither the handler nor the icons are
    // set up.
    if (auto* vibro = FindElement<engine::ui::Button>("VibroButton")) {
        vibro->onClick.Subscribe([this] { OnVibroButtonClick(); });
        CheckVibroIcons();
    }
    restore->GetGameObject().SetActive(Shop().IsRestoreSupported());
    restore->onClick.Subscribe([this] { OnIAPRestoreButtonClick(); });
    privacy->onClick.Subscribe([this] { OnPrivacyPolicyButtonClick(); });
    InitAccessibility();
}

void SettingsWindow::Destroy() {
    // The pointer is null until InitAccessibility has run, for instance when Init threw before it.
    // A wait left running would hold a handler that points to this window.
    if (_capture)
        _capture->Cancel();
}

void SettingsWindow::InitAccessibility() {
    // On an object of its own: a press on any of the window's buttons calls a wait off.
    _capture = GetEngine()
                   .CreateObject("KeyCapture", &GetTransform())
                   .AddComponent<engine::ui::KeyCapture>();
    // Wires a button only if the template has it, so each accessibility control can be left out on
    // its own.
    const auto hook = [this](const char* name, std::function<void()> action) {
        if (auto* button = FindElement<engine::ui::Button>(name))
            button->onClick.Subscribe(action);
    };
    hook("PaletteButton", [this] { OnPaletteButtonClick(); });
    hook("UiScaleDownButton", [this] { OnUiScaleStep("UiScaleDownButton", -1); });
    hook("UiScaleUpButton", [this] { OnUiScaleStep("UiScaleUpButton", 1); });
    hook("SteerLeftButton", [this] { OnSteerButtonClick(SteerSide::Left); });
    hook("SteerRightButton", [this] { OnSteerButtonClick(SteerSide::Right); });
    hook("LanguageButton", [this] { OnLanguageButtonClick(); });
    ShowAccessibility();
    SetLabel("KeyHint", core::UI::Tr(KEY_HINT));
}

// The path may lead to an object that merely contains the text, because the label is searched for
// from there downwards. If the path or the label is missing, nothing happens.
void SettingsWindow::SetLabel(const std::string& path, const std::string& text) {
    if (engine::Transform* found = FindElement(path))
        if (auto* label = found->GetGameObject().GetComponentInChildren<engine::ui::Text>(true))
            label->SetText(text);
}

// Rewrites the value labels from the manager and _capturing, so it has to be called after either
// changes. It leaves "KeyHint" alone; callers write that themselves.
void SettingsWindow::ShowAccessibility() {
    const AccessibilityManager& settings = Accessibility();
    SetLabel("PaletteButton.Value", core::UI::Tr(settings.Palette() == TilePalette::ColourBlindSafe
                                                     ? "Settings.Palette.ColourBlind"
                                                     : "Settings.Palette.Standard"));
    SetLabel("UiScaleValue", std::to_string(settings.UiScale()) + "%");
    // The side waiting for a key shows "..." in place of its current key; an empty _capturing
    // equals neither side, so then both keys are shown.
    for (SteerSide side : {SteerSide::Left, SteerSide::Right})
        SetLabel(std::string(SteerButton(side)) + ".Value",
                 _capturing == side ? "..." : settings.SteerKey(side));
}

void SettingsWindow::OnPaletteButtonClick() {
    AccessibilityManager& settings = Accessibility();
    settings.SetPalette(settings.Palette() == TilePalette::ColourBlindSafe
                            ? TilePalette::Standard
                            : TilePalette::ColourBlindSafe);
    ShowAccessibility();
}

void SettingsWindow::OnUiScaleStep(const char* button, int steps) {
    // The window grows and shrinks with the UI size; the button pressed stays under the pointer,
    // so pressing it again in the same place steps again.
    auto* fit = GetGameObject().GetComponentInChildren<engine::ui::FitInCanvas>();
    engine::Transform* pressed = FindElement(button);
    auto* rect =
        pressed ? pressed->GetGameObject().GetComponent<engine::ui::RectTransform>() : nullptr;
    // Has to come before SetUiScale, while the pressed button is still where the player pressed
    // it. Without the fitter or the button's rectangle the size still changes, only without the
    // anchoring.
    if (fit && rect)
        fit->KeepInPlace(*rect);
    AccessibilityManager& settings = Accessibility();
    // Takes the current percentage plus or minus one UI_SCALE_STEP. No limit is applied here; the
    // label is then read back from the manager, so it shows the size actually in force.
    settings.SetUiScale(settings.UiScale() + steps * AccessibilityManager::UI_SCALE_STEP);
    ShowAccessibility();
}

void SettingsWindow::OnSteerButtonClick(SteerSide side) {
    _capture->Begin(
        [this, side](const std::optional<std::string>& key) { OnKeyCaptured(side, key); });
    // Set after Begin: should Begin end an earlier wait through its handler, OnKeyCaptured would
    // clear _capturing, and a side set before that would be lost.
    _capturing = side;
    ShowAccessibility();
    SetLabel("KeyHint", core::UI::Tr(SideKey("Settings.KeyPrompt", side)));
}

void SettingsWindow::OnKeyCaptured(SteerSide side, const std::optional<std::string>& key) {
    // Cleared before the redraw below, or the button would go on showing "..." after the capture
    // has ended.
    _capturing.reset();
    std::string hint = core::UI::Tr(KEY_HINT);
    // No key means the wait was called off: nothing is bound and the standard hint returns.
    if (key) {
        const SteerSide other = side == SteerSide::Left ? SteerSide::Right : SteerSide::Left;
        switch (Accessibility().BindSteerKey(side, *key)) {
            case BindResult::Bound:
                hint = core::UI::Tr(SideKey("Settings.KeyBound", side), {{"key", *key}});
                break;
            case BindResult::Swapped:
                // The hint is about the other side, whose key is read after the binding. With A on
                // the left and D on the right, pressing D for the left gives the text
                // "Settings.KeySwapped.Right" with key D and other A.
                hint = core::UI::Tr(SideKey("Settings.KeySwapped", other),
                                    {{"key", *key}, {"other", Accessibility().SteerKey(other)}});
                break;
            case BindResult::Reserved:
                hint = core::UI::Tr("Settings.KeyReserved", {{"key", *key}});
                break;
            // The binding gave no result worth telling, so the standard hint set above stays.
            case BindResult::Unknown:
                break;
        }
    }
    ShowAccessibility();
    SetLabel("KeyHint", hint);
}

void SettingsWindow::OnLanguageButtonClick() {
    core::Managers::LocalizationManager& localization = Localization();
    const std::vector<std::string> codes = localization.Languages();
    if (codes.empty())
        return;
    // With en, de and fr, de leads to fr and fr back to en. A current language that is not in the
    // list leads to the first one; the empty list was ruled out above, so there is always an entry
    // to take.
    const auto current = std::find(codes.begin(), codes.end(), localization.Language());
    const auto next =
        current == codes.end() || current + 1 == codes.end() ? codes.begin() : current + 1;
    localization.SetLanguage(*next);
    // The labels from the template follow by themselves; the ones written here are redone.
    ShowAccessibility();
    // A message about an earlier key press would still be in the previous language, so the
    // standard hint replaces it.
    SetLabel("KeyHint", core::UI::Tr(KEY_HINT));
}

// The two icons are set to opposite states, and each is skipped on its own if the template lacks
// it.
void SettingsWindow::ShowIcons(const std::string& button, bool enabled) {
    if (engine::Transform* on = FindElement(button + ".EnabledIcon"))
        on->GetGameObject().SetActive(enabled);
    if (engine::Transform* off = FindElement(button + ".DisabledIcon"))
        off->GetGameObject().SetActive(!enabled);
}

void SettingsWindow::CheckSoundIcons() {
    // The manager stores muted while the icons show enabled, hence the negation: muted sound shows
    // "DisabledIcon".
    ShowIcons("SoundButton", !Sounds().GetSoundMuted());
}

void SettingsWindow::CheckVibroIcons() {
    ShowIcons("VibroButton", Vibro().Enabled());
}

void SettingsWindow::OnSoundButtonClick() {
    Sounds().SetSoundMuted(!Sounds().GetSoundMuted());
    CheckSoundIcons();
}

void SettingsWindow::OnVibroButtonClick() {
    // Flips the manager's own value, then redraws from it, so the icon follows what was stored and
    // not what was asked for.
    Vibro().SetEnabled(!Vibro().Enabled());
    CheckVibroIcons();
}

void SettingsWindow::OnIAPRestoreButtonClick() {
    Shop().Restore();
}

void SettingsWindow::OnPrivacyPolicyButtonClick() {
    Registry().GetManager<core::Managers::Privacy::PrivacyManager>()->OpenPrivacyPolicy();
}

}  // namespace vinto::game::Ui
