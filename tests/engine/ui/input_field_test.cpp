/*
 * Drives a text field the way a player would, with clicks, typed text and key presses, and checks
 * its text, caret, focus and events. Input reaches the field only while it is focused, so most
 * tests call Focus first. The caret is a byte offset that stays on character boundaries, while the
 * character limit counts whole characters. Every change that notifies is recorded in values, and
 * every finished edit in ended.
 */
#include <string>
#include <vector>

#include "engine/ui/input_field.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

namespace hexfall::test {
namespace {

using engine::Key;
using engine::ui::InputField;

// Builds a field with its text and placeholder labels and records its two events. The listeners
// capture this fixture, so they must be gone before its vectors are.
class InputFields : public UiTest {
  protected:
    InputFields() {
        engine::Object& canvas = MakeCanvas("Canvas");
        engine::Object& object = MakeElement(canvas, "UserNameInputField", {100, 100, 600, 120});
        object.AddComponent<engine::ui::Image>();
        engine::Object& label = MakeElement(object, "Text", {20, 0, 560, 120});
        auto* text = label.AddComponent<engine::ui::Text>();
        text->horizontal = engine::text::HorizontalAlign::Left;
        engine::Object& hint = MakeElement(object, "Placeholder", {20, 0, 560, 120});
        auto* placeholder = hint.AddComponent<engine::ui::Text>();
        placeholder->SetText("Nickname");
        field = object.AddComponent<InputField>();
        field->textComponent = text;
        field->placeholder = placeholder;
        field->onValueChanged.Subscribe([this](const std::string& v) { values.push_back(v); });
        field->onEndEdit.Subscribe([this](const std::string& v) { ended.push_back(v); });
    }

    // The field ends its edit when the engine tears it down, after these members are gone:
    // stop listening first.
    ~InputFields() override {
        field->onValueChanged.RemoveAllListeners();
        field->onEndEdit.RemoveAllListeners();
    }

    // A point inside the field, which covers x 100 to 700 and y 100 to 220.
    void Focus() { Click({400, 160}); }

    InputField* field = nullptr;
    std::vector<std::string> values;
    std::vector<std::string> ended;
};

TEST_F(InputFields, ClickingFocusesAndTypingInserts) {
    EXPECT_FALSE(field->IsFocused());
    Type("x");  // not focused: ignored
    EXPECT_EQ(field->GetText(), "");
    Focus();
    EXPECT_TRUE(field->IsFocused());
    EXPECT_TRUE(Ui().WantsTextInput());
    Type("Жук");
    Type(" 中文");
    EXPECT_EQ(field->GetText(), "Жук 中文");
    EXPECT_EQ(field->textComponent->GetText(), "Жук 中文");
    EXPECT_FALSE(field->placeholder->Enabled());
    // One notification for each piece of typed text, not one for each character in it.
    EXPECT_EQ(values, (std::vector<std::string>{"Жук", "Жук 中文"}));
}

TEST_F(InputFields, BackspaceAndDeleteRemoveWholeCharacters) {
    Focus();
    Type("aЖ中😀");
    // The call finds the fixture's helper, while Key before the colons still names the engine's
    // enum, because a name in front of :: is looked up as a type or namespace only.
    Key(Key::Backspace);
    EXPECT_EQ(field->GetText(), "aЖ中");
    Key(Key::Backspace);
    EXPECT_EQ(field->GetText(), "aЖ");
    Key(Key::Home);
    Key(Key::Delete);
    EXPECT_EQ(field->GetText(), "Ж");
    Key(Key::Delete);
    EXPECT_EQ(field->GetText(), "");
    Key(Key::Delete);  // nothing left: no change
    Key(Key::Backspace);
    EXPECT_EQ(values, (std::vector<std::string>{"aЖ中😀", "aЖ中", "aЖ", "Ж", ""}));
}

TEST_F(InputFields, CaretMovesByCharacters) {
    Focus();
    Type("中文");
    // Two characters of three bytes each.
    EXPECT_EQ(field->CaretPosition(), 6u);
    Key(Key::Left);
    EXPECT_EQ(field->CaretPosition(), 3u);
    Type("a");
    EXPECT_EQ(field->GetText(), "中a文");
    Key(Key::End);
    Key(Key::Right);  // stays at the end
    // "中a文" takes 3 + 1 + 3 = 7 bytes.
    EXPECT_EQ(field->CaretPosition(), 7u);
    field->SetCaretPosition(2);  // inside 中: snapped back to its start
    EXPECT_EQ(field->CaretPosition(), 0u);
}

TEST_F(InputFields, CharacterLimitCountsCharactersNotBytes) {
    // "Жу" already takes four bytes, so a limit counted in bytes would leave no room for the two
    // characters that follow.
    field->characterLimit = 4;
    Focus();
    Type("Жу");
    Type("中文字");  // only two more fit
    EXPECT_EQ(field->GetText(), "Жу中文");
    Type("x");
    EXPECT_EQ(field->GetText(), "Жу中文");
    // Text set from code is cut to the limit as well.
    field->SetText("abcdefgh");
    EXPECT_EQ(field->GetText(), "abcd");
}

TEST_F(InputFields, PasteGoesThroughTheClipboardHook) {
    std::string clipboard = "Ни\nк\t😀!";
    Ui().getClipboard = [&] { return clipboard; };
    Ui().setClipboard = [&](const std::string& s) { clipboard = s; };
    field->characterLimit = 4;
    Focus();
    Key(Key::V, true);
    // Without the line break and the tab five characters remain, and the limit of four drops the
    // "!". Dropping them comes before counting, or they would use up places.
    EXPECT_EQ(field->GetText(), "Ник😀");  // control characters dropped, cut to the limit
    // Nothing was selected, and the copy takes the whole text.
    Key(Key::C, true);
    EXPECT_EQ(clipboard, "Ник😀");
}

TEST_F(InputFields, EnterOrAClickElsewhereEndsTheEdit) {
    Focus();
    Type("Bob");
    Key(Key::Enter);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(Ui().WantsTextInput());
    EXPECT_EQ(ended, (std::vector<std::string>{"Bob"}));
    Type("x");
    EXPECT_EQ(field->GetText(), "Bob");

    Focus();
    Click({1000, 1800});  // empty screen
    EXPECT_FALSE(field->IsFocused());
    // The second edit reports its end although nothing was typed during it.
    EXPECT_EQ(ended.size(), 2u);
}

TEST_F(InputFields, SettingTextFromCodeNotifiesOnlyOnChange) {
    field->SetText("Ann");
    field->SetText("Ann");
    // Skips the event but still updates the label and the placeholder.
    field->SetTextWithoutNotify("Eve");
    EXPECT_EQ(values, (std::vector<std::string>{"Ann"}));
    EXPECT_EQ(field->textComponent->GetText(), "Eve");
    EXPECT_FALSE(field->placeholder->Enabled());
    field->SetText("");
    EXPECT_TRUE(field->placeholder->Enabled());
}

TEST_F(InputFields, ANicknameWithTagsIsShownAsTyped) {
    Focus();
    Type("<b>x</b>");
    EXPECT_EQ(field->GetText(), "<b>x</b>");
    // With rich text off the label keeps the tags as plain characters, so a name cannot style
    // itself.
    EXPECT_FALSE(field->textComponent->richText);
    EXPECT_EQ(field->textComponent->GetText(), "<b>x</b>");
    EXPECT_EQ(field->textComponent->Runs().Plain(), "<b>x</b>");
}

}  // namespace
}  // namespace hexfall::test
