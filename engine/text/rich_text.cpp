/*
 * Turns marked-up text into runs that each have one look and remember their place in the source.
 * ParseRichText scans for tags: apply changes the stacks and counters, append stores the text
 * before the tag with the old state, and current then works out the new state. A tag that apply
 * refuses stays in the text, because textStart is not moved past it. PlainRuns skips the parsing
 * and gives the same structure.
 */
#include "engine/text/rich_text.hpp"

#include <charconv>
#include <optional>

namespace engine::text {

namespace {

// The look in force at one point. In a stack entry only the field that stack is for counts; the
// others keep their defaults and are not read.
struct State {
    Color color;
    FontStyle style = FontStyle::Normal;
    float sizeScale = 1.0f;
    int link = -1;
    bool operator==(const State&) const = default;
};

std::optional<float> HexByte(std::string_view s) {
    int value = 0;
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value, 16);
    // from_chars stops at the first character it cannot use, so the end test refuses "1g". "80"
    // gives 128 / 255, about 0.502.
    if (error != std::errc{} || end != s.data() + s.size())
        return std::nullopt;
    return static_cast<float>(value) / 255.0f;
}

// An empty result makes the caller keep the tag as text. Names must match exactly, in lower case,
// and six digits leave alpha at Color's own default.
std::optional<Color> ParseColor(std::string_view v) {
    if (!v.empty() && v.front() == '#') {
        v.remove_prefix(1);
        if (v.size() != 6 && v.size() != 8)
            return std::nullopt;
        Color c;
        auto r = HexByte(v.substr(0, 2)), g = HexByte(v.substr(2, 2)), b = HexByte(v.substr(4, 2));
        if (!r || !g || !b)
            return std::nullopt;
        c.r = *r;
        c.g = *g;
        c.b = *b;
        if (v.size() == 8) {
            auto a = HexByte(v.substr(6, 2));
            if (!a)
                return std::nullopt;
            c.a = *a;
        }
        return c;
    }
    struct Named {
        std::string_view name;
        Color color;
    };
    static constexpr Named kNames[] = {
        {"white", {1, 1, 1, 1}},     {"black", {0, 0, 0, 1}},
        {"red", {1, 0, 0, 1}},       {"green", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},      {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.5f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
    };
    for (const auto& n : kNames)
        if (n.name == v)
            return n.color;
    return std::nullopt;
}

std::string_view Unquote(std::string_view v) {
    // The length check keeps a lone quote from counting as both ends.
    if (v.size() >= 2 &&
        ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\'')))
        return v.substr(1, v.size() - 2);
    return v;
}

}  // namespace

std::string RichText::Plain() const {
    std::string out;
    for (const auto& run : runs)
        out += run.text;
    return out;
}

RichText PlainRuns(std::string_view text, Color color) {
    RichText rich;
    // A source index of 0 makes every position a plain byte offset into the text. Empty text still
    // gives one run here, while ParseRichText gives none.
    rich.runs.push_back(TextRun{std::string(text), 0, color, FontStyle::Normal, 1.0f, -1});
    return rich;
}

RichText ParseRichText(std::string_view source, Color baseColor, float basePixelSize) {
    RichText rich;
    std::vector<State> colorStack, sizeStack, linkStack;
    // Counters rather than flags, so after two opening b tags and one closing one the text is
    // still bold.
    int bold = 0, italic = 0;
    State state{baseColor, FontStyle::Normal, 1.0f, -1};

    auto current = [&] {
        State s;
        s.color = colorStack.empty() ? baseColor : colorStack.back().color;
        s.sizeScale = sizeStack.empty() ? 1.0f : sizeStack.back().sizeScale;
        s.link = linkStack.empty() ? -1 : linkStack.back().link;
        // The two bits match the FontStyle values: 1 | 2 = 3 is BoldItalic.
        const int style = (bold > 0 ? 1 : 0) | (italic > 0 ? 2 : 0);
        s.style = static_cast<FontStyle>(style);
        return s;
    };
    auto append = [&](std::string_view text, std::size_t at) {
        if (text.empty())
            return;
        if (!rich.runs.empty()) {
            TextRun& last = rich.runs.back();
            const State lastState{last.color, last.style, last.sizeScale, last.link};
            // Joins only text that is also adjacent in the source, because readers of a run find a
            // source index by adding the offset in its text to sourceIndex. In "a<br>b" the break
            // joins "a" (0 + 1 = 1), but "b" at index 5 starts a new run, as 0 + 2 is not 5.
            if (lastState == state && last.sourceIndex + last.text.size() == at) {
                last.text += text;
                return;
            }
        }
        rich.runs.push_back(
            TextRun{std::string(text), at, state.color, state.style, state.sizeScale, state.link});
    };

    // Applies a tag; false when it is not a tag we know (it is then shown as text).
    auto apply = [&](std::string_view tag) -> bool {
        const bool closing = !tag.empty() && tag.front() == '/';
        if (closing)
            tag.remove_prefix(1);
        const auto eq = tag.find('=');
        const std::string_view name = tag.substr(0, eq);
        const std::string_view value =
            eq == std::string_view::npos ? std::string_view{} : Unquote(tag.substr(eq + 1));
        // A closing tag with nothing of its kind open ends in false and is shown as text.
        if (closing) {
            if (eq != std::string_view::npos)
                return false;
            if (name == "b" && bold > 0)
                return --bold, true;
            if (name == "i" && italic > 0)
                return --italic, true;
            if (name == "color" && !colorStack.empty())
                return colorStack.pop_back(), true;
            if (name == "size" && !sizeStack.empty())
                return sizeStack.pop_back(), true;
            if (name == "link" && !linkStack.empty())
                return linkStack.pop_back(), true;
            return false;
        }
        if (name == "b" && eq == std::string_view::npos)
            return ++bold, true;
        if (name == "i" && eq == std::string_view::npos)
            return ++italic, true;
        if (name == "color") {
            auto c = ParseColor(value);
            if (!c)
                return false;
            State s;
            s.color = *c;
            colorStack.push_back(s);
            return true;
        }
        if (name == "size") {
            std::string_view number = value;
            const bool percent = !number.empty() && number.back() == '%';
            if (percent)
                number.remove_suffix(1);
            float n = 0;
            auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), n);
            if (error != std::errc{} || end != number.data() + number.size() || n <= 0)
                return false;
            State s;
            // With a base of 24, both 36 and 150% give 1.5. The scale is relative to the base and
            // not to an enclosing size tag, so nested sizes do not multiply. For N to come out in
            // pixels, basePixelSize has to be the pixel size later given to the layout.
            s.sizeScale = percent ? n / 100.0f : (basePixelSize > 0 ? n / basePixelSize : 1.0f);
            sizeStack.push_back(s);
            return true;
        }
        if (name == "link" && eq != std::string_view::npos) {
            State s;
            // Every opening tag gets its own index even when identifiers repeat, so two links with
            // the same identifier stay apart.
            s.link = static_cast<int>(rich.links.size());
            rich.links.emplace_back(value);
            linkStack.push_back(s);
            return true;
        }
        return false;
    };

    std::size_t i = 0, textStart = 0;
    while (i < source.size()) {
        if (source[i] != '<') {
            ++i;
            continue;
        }
        const auto close = source.find('>', i + 1);
        const auto nextOpen = source.find('<', i + 1);
        // Another '<' before the '>' makes this one plain text, and stepping a single byte lets
        // the later one be tried. In "I <3 <b>u" the first '<' is passed over and "I <3 " becomes
        // one run when the b tag is reached.
        if (close == std::string_view::npos ||
            (nextOpen != std::string_view::npos && nextOpen < close)) {
            ++i;
            continue;
        }
        const std::string_view tag = source.substr(i + 1, close - i - 1);
        if (tag == "br") {
            append(source.substr(textStart, i - textStart), textStart);
            append("\n", i);
            i = textStart = close + 1;
            continue;
        }
        // The stacks change now, but `state` (what append uses) only after the text before
        // the tag has been added with the old look.
        if (!apply(tag)) {
            ++i;
            continue;
        }
        append(source.substr(textStart, i - textStart), textStart);
        state = current();
        i = textStart = close + 1;
    }
    // Adds what follows the last tag; a tag left open simply lasts until here.
    append(source.substr(textStart), textStart);
    return rich;
}

}  // namespace engine::text
