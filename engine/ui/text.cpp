/*
 * Turns a string into positioned glyphs and draws them as quads in window pixels. Drawing,
 * hit-testing and layout queries all go through one refresh step, which updates a translated
 * string, compares everything the layout depends on with a stored key, and rebuilds the runs and
 * the layout only when that key differs. Scroll, tint, shadow and caret stay out of the key and
 * are applied while drawing, so changing them costs no new layout. Text set from code is literal;
 * text read from fields is a translation key that follows the language.
 */
#include "engine/ui/text.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/field_reader.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/text/text_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/theme.hpp"
#include "engine/ui/ui_fields.hpp"

namespace engine::ui {

const std::string& Text::GetText() const {
    FollowLanguage();
    return _text;
}

void Text::SetText(std::string value) {
    _text = std::move(value);
    // An empty key marks the text as literal; a key left here would let the next language change
    // overwrite the new value.
    _translationKey.clear();
}

// Const because GetText() calls it: it updates only the cached translation, and only when the
// version differs from the one last used.
void Text::FollowLanguage() const {
    if (_translationKey.empty())
        return;
    if (const auto* translations = GetEngine().FindSubsystem<i18n::Translations>();
        translations && translations->Version() != _languageVersion) {
        _text = translations->Translate(_translationKey);
        _languageVersion = translations->Version();
    }
}

text::Font& Text::GetFont() {
    auto& fonts = GetEngine().GetSubsystem<text::TextSystem>();
    return font.empty() ? fonts.DefaultFont() : fonts.GetFont(font);
}

void Text::Refresh() {
    // Must come before the key is built, since the key holds the translated string.
    FollowLanguage();
    const RectTransform* rect = Rect();
    const engine::Rect screen = rect ? rect->ScreenRect() : engine::Rect{};
    const float scale = rect ? rect->ScaleFactor() : 1.0f;
    Key key{_text,
            fontSize,
            scale,
            Vec2(screen.width, screen.height),
            static_cast<int>(horizontal),
            static_cast<int>(vertical),
            richText,
            wrap,
            autoSize,
            lineSpacing,
            minFontSize,
            color};
    if (key == _key)
        return;
    _key = key;
    // Rebuilt together with the layout, because link numbers found in the layout index into these
    // runs.
    _runs = richText ? text::ParseRichText(_text, color, fontSize * scale)
                     : text::PlainRuns(_text, color);

    text::Font& f = GetFont();
    text::LayoutSettings settings;
    settings.box = key.box;
    settings.wrap = wrap;
    settings.horizontal = horizontal;
    settings.vertical = vertical;
    settings.lineSpacing = lineSpacing;
    auto layoutAt = [&](float units) {
        settings.pixelSize = units * scale;
        return text::LayoutText(f, _runs, settings);
    };
    // Canvas units, like fontSize; layoutAt multiplies by the scale to get window pixels.
    _usedPixelSize = fontSize;
    _layout = layoutAt(fontSize);
    const auto fits = [&](const text::TextLayout& l) {
        return l.size.x <= key.box.x + 0.5f && l.size.y <= key.box.y + 0.5f;
    };
    if (autoSize && !fits(_layout)) {
        // The largest whole size that fits, by bisection between the minimum and the asked size.
        float lo = std::min(minFontSize, fontSize), hi = fontSize;
        // The minimum is taken without a fit test, so text too long even for it stays at that size
        // and overflows.
        text::TextLayout best = layoutAt(lo);
        while (hi - lo > 1.0f) {
            // With sizes 10 to 40 where 29 is the largest that fits: 25 fits, 32 does not, 28
            // fits, 30 does not, 29 fits, and the loop ends with lo 29 and hi 30.
            const float mid = std::floor((lo + hi) / 2);
            text::TextLayout l = layoutAt(mid);
            if (fits(l)) {
                lo = mid;
                best = std::move(l);
            } else {
                hi = mid;
            }
        }
        _usedPixelSize = lo;
        _layout = std::move(best);
    }
}

const text::TextLayout& Text::Layout() {
    Refresh();
    return _layout;
}

const text::RichText& Text::Runs() {
    Refresh();
    return _runs;
}

std::optional<std::string> Text::LinkAt(Vec2 screenPoint) {
    const RectTransform* rect = Rect();
    if (!rect)
        return std::nullopt;
    Refresh();
    const engine::Rect r = rect->ScreenRect();
    // Undoes the origin Emit() draws from: with the rectangle at x 100, a scroll of 20 and scale
    // 2, the text starts at 60, so a pointer at 150 is 90 into the layout.
    const int link = _layout.LinkAt(screenPoint - Vec2(r.x - _scroll * rect->ScaleFactor(), r.y));
    if (link < 0 || link >= static_cast<int>(_runs.links.size()))
        return std::nullopt;
    return _runs.links[link];
}

// Measures at fontSize in a layout of its own, leaving the cached one and any autoSize result
// alone. At scale 1.5 a maxWidth of 200 becomes 300 pixels, and a result 240 pixels wide is
// returned as 160 units.
Vec2 Text::PreferredSize(float maxWidth) {
    FollowLanguage();
    const RectTransform* rect = Rect();
    const float scale = rect ? rect->ScaleFactor() : 1.0f;
    text::LayoutSettings settings;
    settings.pixelSize = fontSize * scale;
    settings.box = Vec2(maxWidth * scale, 0.0f);
    settings.lineSpacing = lineSpacing;
    const text::RichText runs = richText ? text::ParseRichText(_text, color, fontSize * scale)
                                         : text::PlainRuns(_text, color);
    return text::LayoutText(GetFont(), runs, settings).size / scale;
}

// No index hides the caret; the width is in canvas units.
void Text::SetCaret(std::optional<std::size_t> index, Color caretColor, float width) {
    _caret = index;
    _caretColor = caretColor;
    _caretWidth = width;
}

void Text::Emit(DrawContext& context) {
    Refresh();
    const float s = context.scale;
    const Vec2 origin(context.rect.x - _scroll * s, context.rect.y);
    // The context's clip is narrowed for this text only and put back at the end, so it does not
    // carry over to whatever is drawn next with the same context.
    const engine::Rect savedClip = context.clip;
    if (clipToRect)
        context.clip = Intersect(context.clip, context.rect);
    const Color tint = Tint();

    auto emitGlyphs = [&](Vec2 offset, const Color* override) {
        for (const text::PlacedGlyph& g : _layout.glyphs) {
            UiQuad quad;
            quad.rect = engine::Rect{origin.x + offset.x + g.rect.x, origin.y + offset.y + g.rect.y,
                                     g.rect.width, g.rect.height};
            const Color c =
                override ? Color{override->r, override->g, override->b, override->a * g.color.a}
                         : g.color;
            quad.color = Color{c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
            quad.softness = 0.0f;
            quad.texture =
                UiTexture{UiTextureKind::GlyphPage, static_cast<std::uint32_t>(g.slot.page)};
            quad.uv = g.slot.uv;
            context.Add(quad);
        }
    };
    // Added ahead of the glyphs so that they land on top of it.
    if (shadowColor.a > 0.0f)
        emitGlyphs(shadowOffset * s, &shadowColor);
    emitGlyphs(Vec2(0.0f), nullptr);

    if (_caret) {
        if (const text::CaretStop* stop = _layout.CaretFor(*_caret)) {
            const text::LayoutLine& line = _layout.lines.at(stop->line);
            const float height = line.top - line.bottom;
            UiQuad caret;
            // At least one pixel wide, so a small scale cannot make the caret vanish.
            const float w = std::max(1.0f, _caretWidth * s);
            caret.rect = engine::Rect{origin.x + stop->position.x - w / 2,
                                      origin.y + line.bottom + height * 0.12f, w, height * 0.76f};
            caret.color = _caretColor;
            caret.cornerRadius = w / 2;
            context.Add(caret);
        }
    }
    context.clip = savedClip;
}

void Text::Deserialize(FieldReader& fields) {
    Graphic::Deserialize(fields);
    if (fields.Has("text")) {
        fields.Read("text", _text);
        // The field's value serves as the translation key and, without a Translations subsystem,
        // also stays as the shown text.
        _translationKey = _text;
        // Resets the remembered version so that the new key is looked up at once, even if the
        // language has not changed.
        _languageVersion = -1;
        FollowLanguage();
    }
    fields.Read("fontSize", fontSize);
    fields.Read("font", font);
    if (fields.Has("alignment")) {
        // One name for both axes: "TopLeft", "Top", "TopRight", "Left", "Center", "Right",
        // "BottomLeft", "Bottom", "BottomRight".
        using H = text::HorizontalAlign;
        using V = text::VerticalAlign;
        struct Both {
            H h;
            V v;
        };
        // Starts from the current alignment, so whatever ReadEnum leaves untouched is written back
        // unchanged.
        Both both{horizontal, vertical};
        ReadEnum(fields, "alignment", both,
                 {{"TopLeft", {H::Left, V::Top}},
                  {"Top", {H::Center, V::Top}},
                  {"TopRight", {H::Right, V::Top}},
                  {"Left", {H::Left, V::Middle}},
                  {"Center", {H::Center, V::Middle}},
                  {"Right", {H::Right, V::Middle}},
                  {"BottomLeft", {H::Left, V::Bottom}},
                  {"Bottom", {H::Center, V::Bottom}},
                  {"BottomRight", {H::Right, V::Bottom}}});
        horizontal = both.h;
        vertical = both.v;
    }
    fields.Read("richText", richText);
    fields.Read("wrap", wrap);
    fields.Read("lineSpacing", lineSpacing);
    fields.Read("autoSize", autoSize);
    fields.Read("minFontSize", minFontSize);
    ReadColor(fields, "shadowColor", shadowColor);
    fields.Read("shadowOffset", shadowOffset);
    fields.Read("clipToRect", clipToRect);
}

}  // namespace engine::ui
