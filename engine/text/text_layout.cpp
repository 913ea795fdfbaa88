/*
 * Breaks styled text into lines and places its glyphs, caret stops and link rectangles in a box
 * whose y axis runs up from the bottom. LayoutText decodes the runs into Char entries, cuts them
 * into ranges that fit the width, takes each line's height from the sizes on it, and then walks
 * the ranges from the top down to place everything. The order matters, since vertical alignment
 * needs the total height and horizontal alignment the line widths. LinkAt, CaretAt and CaretFor
 * only search the finished result.
 */
#include "engine/text/text_layout.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/text/utf8.hpp"

namespace engine::text {

namespace {

// Lives only during LayoutText: run points into the caller's RichText and glyph into the font's
// cache, whose entries do not move. A line break has no glyph and no advance.
struct Char {
    char32_t cp = 0;
    std::size_t source = 0;
    std::size_t sourceEnd = 0;
    const TextRun* run = nullptr;
    float size = 0;
    const Glyph* glyph = nullptr;
    float baseAdvance = 0;
    float advance = 0;  // baseAdvance plus kerning with the previous character of the line
};

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000 || c == 0xA0;
}

// Scripts written without spaces: a line may break before or after any of their characters.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

// Punctuation that must not start a line ("。" or "）" alone at the start looks broken).
bool IsClosingPunctuation(char32_t c) {
    switch (c) {
        case U'、':
        case U'。':
        case U'，':
        case U'．':
        case U'！':
        case U'？':
        case U'）':
        case U'」':
        case U'』':
        case U'】':
        case U'〉':
        case U'》':
        case U'：':
        case U'；':
        case U'ー':
        case U'ッ':
        case U'っ':
        case U'.':
        case U',':
        case U'!':
        case U'?':
        case U')':
        case U':':
        case U';':
            return true;
        default:
            return false;
    }
}

// In "日本。" a line may break before 本 but not before 。, and a Latin word offers no break inside it.
bool CanBreakBefore(const std::vector<Char>& chars, std::size_t j) {
    if (j == 0)
        return false;
    const char32_t prev = chars[j - 1].cp, cur = chars[j].cp;
    if (IsSpace(cur))
        return false;  // spaces hang at the end of the line
    if (IsSpace(prev))
        return true;
    if (IsClosingPunctuation(cur))
        return false;
    return IsCjk(prev) || IsCjk(cur);
}

struct LineRange {
    std::size_t begin = 0, end = 0;  // characters [begin, end) drawn on the line
};

// Trailing blanks and the line break do not count, so centred and right-aligned lines are placed
// by their visible text. The advances must already have been set by the breaking loop.
float LineWidth(const std::vector<Char>& chars, LineRange r) {
    std::size_t last = r.end;
    while (last > r.begin && (IsSpace(chars[last - 1].cp) || chars[last - 1].cp == U'\n'))
        --last;
    float w = 0;
    for (std::size_t i = r.begin; i < last; ++i)
        w += chars[i].advance;
    return w;
}

}  // namespace

TextLayout LayoutText(Font& font, const RichText& text, const LayoutSettings& settings) {
    TextLayout layout;
    const float baseSize = static_cast<float>(Font::PixelSize(settings.pixelSize));

    std::vector<Char> chars;
    std::size_t sourceEnd = 0;
    for (const TextRun& run : text.runs) {
        // Rounded again after scaling, as the font works in whole pixels: 20 * 0.33 = 6.6 becomes
        // 7.
        const float size = static_cast<float>(Font::PixelSize(baseSize * run.sizeScale));
        for (std::size_t i = 0; i < run.text.size();) {
            const std::size_t at = i;
            const char32_t cp = DecodeUtf8(run.text, i);
            // Dropped, so "\r\n" makes one line break.
            if (cp == U'\r')
                continue;
            Char c;
            c.cp = cp;
            c.source = run.sourceIndex + at;
            c.sourceEnd = run.sourceIndex + i;
            c.run = &run;
            c.size = size;
            if (cp != U'\n') {
                // A tab is a blank four spaces wide; there are no tab stops.
                c.glyph = &font.GetGlyph(cp == U'\t' ? U' ' : cp, size, run.style);
                c.baseAdvance = c.glyph->advance * (cp == U'\t' ? 4.0f : 1.0f);
            }
            chars.push_back(c);
        }
        // Gives the last caret its index. In "<b>hi</b>" the run starts at 3, so this is 5, just
        // before the closing tag.
        if (!run.text.empty())
            sourceEnd = std::max(sourceEnd, run.sourceIndex + run.text.size());
    }

    // Break into lines: greedy, at the last opportunity that still fits.
    const bool wrap = settings.wrap && settings.box.x > 0;
    std::vector<LineRange> ranges;
    std::size_t begin = 0;
    float pen = 0;
    std::size_t i = 0;
    while (i < chars.size()) {
        Char& c = chars[i];
        if (c.cp == U'\n') {
            ranges.push_back({begin, i + 1});
            begin = i + 1;
            pen = 0;
            ++i;
            continue;
        }
        // Set afresh, because a character moved to a new line loses the kerning with its former
        // neighbour.
        c.advance = c.baseAdvance;
        if (i > begin && chars[i - 1].glyph && chars[i - 1].size == c.size)
            c.advance += font.Kerning(chars[i - 1].cp, c.cp, c.size);
        // Testing i > begin gives each wrapped line at least one character; without it a very
        // narrow box would loop forever. Blanks never cause a break, and the 0.01 absorbs float
        // rounding. With characters 10 wide and a box of 50, "aaa bbb" overflows at the second b
        // (50 + 10), goes back to the first b, and yields {0, 4} and {4, 7}.
        if (wrap && i > begin && !IsSpace(c.cp) && pen + c.advance > settings.box.x + 0.01f) {
            std::size_t at = i;
            while (at > begin && !CanBreakBefore(chars, at))
                --at;
            if (at == begin)
                at = i;  // one word wider than the box: break inside it
            ranges.push_back({begin, at});
            begin = at;
            pen = 0;
            i = at;  // the characters after the break are measured again on the new line
            continue;
        }
        pen += c.advance;
        ++i;
    }
    // Adds the last line even when it is empty: "a\n" gives {0, 2} and {2, 2}, and empty text
    // gives {0, 0}, so there is at least one line.
    ranges.push_back({begin, chars.size()});

    // Vertical metrics per line, from the largest size on it.
    const FontMetrics baseMetrics = font.Metrics(baseSize);
    struct LineMetrics {
        float ascent, descent, height;
    };
    std::vector<LineMetrics> metrics;
    float total = 0, widest = 0;
    for (const LineRange& r : ranges) {
        FontMetrics m = r.begin < r.end ? FontMetrics{} : baseMetrics;
        // A line break counts with its run's size, so a blank line within large text stays tall.
        for (std::size_t k = r.begin; k < r.end; ++k) {
            const FontMetrics cm = font.Metrics(chars[k].size);
            m.ascent = std::max(m.ascent, cm.ascent);
            m.descent = std::max(m.descent, cm.descent);
            m.lineHeight = std::max(m.lineHeight, cm.lineHeight);
        }
        if (m.lineHeight == 0)
            m = baseMetrics;  // a line holding only its line break
        // Spacing scales the height alone, so the extra room goes below the baseline.
        metrics.push_back({m.ascent, m.descent, m.lineHeight * settings.lineSpacing});
        total += metrics.back().height;
        widest = std::max(widest, LineWidth(chars, r));
    }
    layout.size = Vec2(widest, total);

    // Without a box width, lines are aligned within the widest one.
    const float boxW = settings.box.x > 0 ? settings.box.x : widest;
    const float boxH = settings.box.y;
    // With a box 100 high and 40 of text, the first line's top is at 100 for top, 70 for middle
    // and 40 for bottom alignment.
    float top = boxH;
    if (settings.vertical == VerticalAlign::Middle)
        top = (boxH + total) * 0.5f;
    if (settings.vertical == VerticalAlign::Bottom)
        top = total;

    int open = -1;  // the link region being extended, carried across wrapped lines
    for (std::size_t li = 0; li < ranges.size(); ++li) {
        const LineRange r = ranges[li];
        const LineMetrics& m = metrics[li];
        LayoutLine line;
        line.width = LineWidth(chars, r);
        line.top = top;
        line.baseline = top - m.ascent;
        line.bottom = top - m.height;
        if (settings.horizontal == HorizontalAlign::Center)
            line.left = (boxW - line.width) * 0.5f;
        if (settings.horizontal == HorizontalAlign::Right)
            line.left = boxW - line.width;
        const int lineIndex = static_cast<int>(li);

        float x = line.left;
        bool lineHasRect = false;  // whether `open` already has a rectangle on this line
        for (std::size_t k = r.begin; k < r.end; ++k) {
            const Char& c = chars[k];
            // A line break gets a stop too, at the end of its line. The loop must then end before
            // the glyph is read, as a line break has none.
            layout.carets.push_back(CaretStop{c.source, Vec2(x, line.baseline), lineIndex});
            if (c.cp == U'\n')
                break;
            const int link = c.run->link;
            // Blanks neither start nor stretch a rectangle but leave the region open, so the next
            // letter's width covers the gap, while blanks at the end of a line stay outside. Text
            // without a link closes the region; a further line adds a rectangle to the same one.
            if (link >= 0 && !IsSpace(c.cp)) {
                if (open < 0 || layout.links[open].link != link) {
                    layout.links.push_back(LinkRegion{link, {}});
                    open = static_cast<int>(layout.links.size()) - 1;
                    lineHasRect = false;
                }
                auto& rects = layout.links[open].rects;
                if (!lineHasRect)
                    rects.push_back(Rect{x, line.bottom, 0, m.height});
                lineHasRect = true;
                rects.back().width = x + c.advance - rects.back().x;
            } else if (link < 0) {
                open = -1;
            }
            if (c.glyph->slot.page >= 0) {
                PlacedGlyph g;
                g.rect = Rect{x + c.glyph->offset.x, line.baseline + c.glyph->offset.y,
                              c.glyph->size.x, c.glyph->size.y};
                g.slot = c.glyph->slot;
                g.color = c.run->color;
                g.sourceIndex = c.source;
                g.line = lineIndex;
                g.link = link;
                layout.glyphs.push_back(g);
            }
            x += c.advance;
        }
        const bool endsWithBreak = r.end > r.begin && chars[r.end - 1].cp == U'\n';
        // The stop after the last character. When the text ends with a line break, it stands on
        // the empty last line.
        if (li + 1 == ranges.size() && !endsWithBreak)
            layout.carets.push_back(CaretStop{sourceEnd, Vec2(x, line.baseline), lineIndex});
        layout.lines.push_back(line);
        top -= m.height;
    }
    return layout;
}

TextLayout LayoutText(Font& font, std::string_view text, const LayoutSettings& settings,
                      Color color) {
    return LayoutText(font, PlainRuns(text, color), settings);
}

// Runs a whole layout, so the glyphs are also rasterised and added to the atlas. A maxWidth of 0
// or less means no wrapping.
Vec2 MeasureText(Font& font, std::string_view text, float pixelSize, float maxWidth) {
    LayoutSettings settings;
    settings.pixelSize = pixelSize;
    settings.box = Vec2(maxWidth, 0.0f);
    return LayoutText(font, text, settings).size;
}

// The point must be in the layout's own coordinates. The result is an index into RichText::links,
// or -1 outside all rectangles.
int TextLayout::LinkAt(Vec2 point) const {
    for (const LinkRegion& region : links)
        for (const Rect& r : region.rects)
            if (r.Contains(point))
                return region.link;
    return -1;
}

// Picks the line first, by vertical distance (0 inside a line), and then the nearest stop on it,
// so a point above the text lands on the first line. Equal distances keep the earlier candidate.
// The pointer leads into carets and is good only while that vector is unchanged.
const CaretStop* TextLayout::CaretAt(Vec2 point) const {
    if (carets.empty())
        return nullptr;
    int bestLine = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const LayoutLine& l = lines[li];
        const float d =
            point.y > l.top ? point.y - l.top : (point.y < l.bottom ? l.bottom - point.y : 0);
        if (d < bestDistance) {
            bestDistance = d;
            bestLine = static_cast<int>(li);
        }
    }
    const CaretStop* best = nullptr;
    for (const CaretStop& stop : carets)
        if (stop.line == bestLine &&
            (!best || std::abs(stop.position.x - point.x) < std::abs(best->position.x - point.x)))
            best = &stop;
    return best ? best : &carets.front();
}

// Finds the last stop at or before the index and relies on stops being in rising source order. In
// "a<b>b" the stops are at 0, 4 and 5, so index 2, inside the tag, gives the stop at 0. An index
// before the first stop gives the first.
const CaretStop* TextLayout::CaretFor(std::size_t sourceIndex) const {
    const CaretStop* found = nullptr;
    for (const CaretStop& stop : carets) {
        if (stop.sourceIndex > sourceIndex)
            break;
        found = &stop;
    }
    return found ? found : (carets.empty() ? nullptr : &carets.front());
}

}  // namespace engine::text
