#pragma once

#include <functional>
#include <string>

#include "core/ui/windows/base_window.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/text.hpp"

namespace vinto::core::UI::Windows {

/// A message box: optional "Title" and "Description" labels and "YesButton"/"NoButton" in
/// its template. Callers set the texts and callbacks on the window component returned by
/// OpenWindow, after the call. Both texts start as "..."; at creation only the description
/// label is written (the title keeps its template text until TitleText is set).
class BaseInfoWindow : public BaseWindow {
  public:
    /// Run by the yes (no) button before the window closes; may be empty.
    std::function<void()> YesCallback;
    std::function<void()> NoCallback;

    /// The label's current text (the stored text when the template has no label).
    [[nodiscard]] std::string TitleText() const;
    /// Stores and shows `value`; nothing happens when it equals the stored text.
    void SetTitleText(const std::string& value);
    [[nodiscard]] std::string DescriptionText() const;
    void SetDescriptionText(const std::string& value);

    void Init() override;

  protected:
    void OnYesButtonClick();
    void OnNoButtonClick();

    engine::Ref<engine::ui::Text> _title;
    engine::Ref<engine::ui::Text> _description;
    std::string _titleText = "...";
    std::string _descriptionText = "...";
};

/// The shared modal shade that UiManager keeps under the topmost window that asks for it.
class WindowsShield : public BaseWindow {
  public:
    static engine::TemplatePtr GetTemplate(engine::Engine& engine);
};

/// A modal wait window (purchases, GIF export); closed by code.
class BlockWindow : public BaseInfoWindow {
  public:
    static engine::TemplatePtr GetTemplate(engine::Engine& engine);
};

/// A yes/no dialog.
class DialogWindow : public BaseInfoWindow {
  public:
    static engine::TemplatePtr GetTemplate(engine::Engine& engine);
};

/// A message box closed by its buttons (purchase results, maintenance notices).
class WarningWindow : public BaseInfoWindow {
  public:
    static engine::TemplatePtr GetTemplate(engine::Engine& engine);
};

}  // namespace vinto::core::UI::Windows
