/*
 * Connects the optional labels and buttons of a message box to stored texts and callbacks. Init
 * finds the elements when the window is created, and the setters later write both the stored text
 * and the label, if there is one. Either button runs its callback and then closes the window, and
 * the static GetTemplate functions choose the prefab for each concrete class.
 */
#include "core/ui/windows/base_info_window.hpp"

#include "engine/ui/button.hpp"

namespace vinto::core::UI::Windows {

void BaseInfoWindow::Init() {
    // The handler reads YesCallback at the click, not here, so a callback assigned after the
    // window has opened is still used.
    if (auto* yes = FindElement<engine::ui::Button>("YesButton"))
        yes->onClick.Subscribe([this] { OnYesButtonClick(); });
    if (auto* no = FindElement<engine::ui::Button>("NoButton"))
        no->onClick.Subscribe([this] { OnNoButtonClick(); });
    if (auto* description = FindElement<engine::ui::Text>("Description")) {
        _description = description;
        description->SetText(_descriptionText);
    }
    // The title keeps the template's text until TitleText is set.
    if (auto* title = FindElement<engine::ui::Text>("Title"))
        _title = title;
}

void BaseInfoWindow::OnYesButtonClick() {
    if (YesCallback)
        YesCallback();
    Close();
}

void BaseInfoWindow::OnNoButtonClick() {
    if (NoCallback)
        NoCallback();
    Close();
}

std::string BaseInfoWindow::TitleText() const {
    return _title ? _title->GetText() : _titleText;
}

void BaseInfoWindow::SetTitleText(const std::string& value) {
    // Compares with the stored text, not the label: passing "..." before any other title leaves
    // the template's title in place.
    if (value == _titleText)
        return;
    _titleText = value;
    if (auto* label = _title.Get())
        label->SetText(value);
}

std::string BaseInfoWindow::DescriptionText() const {
    return _description ? _description->GetText() : _descriptionText;
}

void BaseInfoWindow::SetDescriptionText(const std::string& value) {
    if (value == _descriptionText)
        return;
    _descriptionText = value;
    if (auto* label = _description.Get())
        label->SetText(value);
}

// Static functions are chosen by the class named in OpenWindow<W>, not by virtual dispatch. A null
// result here makes UiManager run without a shade.
engine::TemplatePtr WindowsShield::GetTemplate(engine::Engine& engine) {
    return LoadTemplate(engine, "Prefabs/Windows/WindowsShield");
}

engine::TemplatePtr BlockWindow::GetTemplate(engine::Engine& engine) {
    return LoadTemplate(engine, "Prefabs/Windows/BlockWindow");
}

engine::TemplatePtr DialogWindow::GetTemplate(engine::Engine& engine) {
    return LoadTemplate(engine, "Prefabs/Windows/DialogWindow");
}

engine::TemplatePtr WarningWindow::GetTemplate(engine::Engine& engine) {
    return LoadTemplate(engine, "Prefabs/Windows/WarningWindow");
}

}  // namespace vinto::core::UI::Windows
