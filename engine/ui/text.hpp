#pragma once

#include <optional>
#include <string>

#include "engine/text/text_layout.hpp"
#include "engine/ui/graphic.hpp"

namespace engine::text {
class Font;
}

namespace engine::ui {

/// A text label laid out in its RectTransform. Sizes are canvas units; glyphs are rasterised at
/// the on-screen pixel size, so text stays sharp at any canvas scale. With `richText` the
/// label reads the tags of text::ParseRichText, and LinkAt finds the link under the pointer.
class Text : public Graphic {
  public:
    Text() { raycastTarget = false; }

    float fontSize = 44.0f;
    /// Font resource path; empty uses the game's font.
    std::string font;
    text::HorizontalAlign horizontal = text::HorizontalAlign::Center;
    text::VerticalAlign vertical = text::VerticalAlign::Middle;
    bool richText = true;
    bool wrap = true;
    float lineSpacing = 1.0f;
    /// Shrinks the font (down to minFontSize) until the text fits the rectangle.
    bool autoSize = false;
    float minFontSize = 18.0f;
    /// A copy of the text drawn behind it, offset in canvas units; alpha 0 draws none.
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.0f};
    Vec2 shadowOffset{0.0f, -3.0f};
    /// Clip the glyphs to the rectangle (input fields).
    bool clipToRect = false;

    /// The text shown. A template's text is a translation key: it is looked up when the label is
    /// built and again after a change of language, until code sets a text of its own.
    [[nodiscard]] const std::string& GetText() const;
    void SetText(std::string value);

    /// The layout as drawn last (or now), in pixels relative to the bottom-left of ScreenRect.
    const text::TextLayout& Layout();
    /// The marked-up text's link identifiers.
    const text::RichText& Runs();
    /// The identifier of the link under a window point, or nothing.
    std::optional<std::string> LinkAt(Vec2 screenPoint);
    /// Width and height the text wants in canvas units at fontSize, wrapped to `maxWidth`
    /// canvas units when above 0.
    Vec2 PreferredSize(float maxWidth = 0.0f);

    /// Caret drawn by input fields: before source byte `index`, or hidden.
    void SetCaret(std::optional<std::size_t> index, Color color, float width);
    /// Shifts the text left by this many canvas units (keeps an input field's caret in view).
    void SetScroll(float units) { _scroll = units; }
    [[nodiscard]] float Scroll() const { return _scroll; }

    void Emit(DrawContext& context) override;
    void Deserialize(FieldReader& fields) override;

  private:
    text::Font& GetFont();
    void Refresh();

    // Follows a change of language for a label whose text came from its template.
    void FollowLanguage() const;

    mutable std::string _text;
    std::string _translationKey;  // the template's key while the text is still its translation
    mutable int _languageVersion = 0;
    text::RichText _runs;
    text::TextLayout _layout;
    // What _layout was made from; rebuilt when any of it changes.
    struct Key {
        std::string text;
        float pixelSize = -1, scale = 0;
        Vec2 box{0.0f};
        int horizontal = 0, vertical = 0;
        bool rich = false, wrap = false, autoSize = false;
        float lineSpacing = 0, minSize = 0;
        Color color;
        bool operator==(const Key&) const = default;
    } _key;
    float _usedPixelSize = 0;
    std::optional<std::size_t> _caret;
    Color _caretColor;
    float _caretWidth = 2.0f;
    float _scroll = 0.0f;
};

}  // namespace engine::ui
