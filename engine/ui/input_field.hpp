#pragma once

#include <string>

#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"

namespace engine::ui {

/// A one-line text field. Clicking it takes the keyboard; typed text (UTF-8, from
/// Input::textInput) goes in at the caret; Backspace and Delete remove whole characters;
/// Left/Right/Home/End move the caret; Ctrl+V pastes and Ctrl+C copies the whole text through
/// the UI's clipboard hook; Enter, Escape or a click elsewhere ends the edit. The text is kept
/// within characterLimit characters (code points; 0 means no limit). onValueChanged fires
/// after every change, onEndEdit when the field lets the keyboard go.
class InputField : public Selectable, public PointerClickHandler, public SelectHandler {
  public:
    /// The label showing the text (kept to one plain, unwrapped line clipped to its rectangle).
    Ref<Text> textComponent;
    /// Shown while the text is empty.
    Ref<Graphic> placeholder;
    int characterLimit = 0;
    bool readOnly = false;
    Color caretColor{1.0f, 1.0f, 1.0f, 1.0f};
    float caretWidth = 3.0f;  ///< canvas units
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    [[nodiscard]] const std::string& GetText() const { return _text; }
    /// Replaces the text (cut to the limit); raises onValueChanged when it changes.
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);
    [[nodiscard]] bool IsFocused() const { return _focused; }
    /// Caret position as a byte index into GetText(), always on a character boundary.
    [[nodiscard]] std::size_t CaretPosition() const { return _caret; }
    void SetCaretPosition(std::size_t byteIndex);

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnPointerClick(const PointerEventData& event) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnUpdateSelected(const Input& input) override;
    void Deserialize(FieldReader& fields) override;

  private:
    void Insert(std::string_view typed);
    void Replace(std::string value, std::size_t caret, bool notify);
    void UpdateLabel();

    std::string _text;
    std::size_t _caret = 0;
    bool _focused = false;
    double _blinkStart = 0.0;
};

}  // namespace engine::ui
