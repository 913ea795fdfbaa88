/*
 * Resolves color fields for UI templates. A string starting with '@' is split into a palette name
 * and an optional alpha, then looked up in the fixed table; every other form is handed to the
 * field reader. An absent field leaves the caller's color untouched, so defaults survive.
 */
#include "engine/ui/theme.hpp"

#include <charconv>
#include <string>

#include "engine/core/field_reader.hpp"

namespace engine::ui {

namespace theme {

// Matches the whole name exactly, including case, so the caller must strip the '@' and any alpha
// first.
std::optional<Color> NamedColor(std::string_view name) {
    struct Named {
        std::string_view name;
        Color color;
    };
    static constexpr Named kPalette[] = {
        {"background", kBackground},
        {"panel", kPanel},
        {"panel-light", kPanelLight},
        {"stroke", kStroke},
        {"accent", kAccent},
        {"accent-dark", kAccentDark},
        {"positive", kPositive},
        {"danger", kDanger},
        {"gold", kGold},
        {"text", kText},
        {"text-muted", kTextMuted},
        {"text-dark", kTextDark},
        {"shade", kShade},
        {"shadow", kShadow},
        {"clear", {0, 0, 0, 0}},
    };
    for (const Named& n : kPalette)
        if (n.name == name)
            return n.color;
    return std::nullopt;
}

}  // namespace theme

void ReadColor(const FieldReader& fields, const char* name, Color& out) {
    if (!fields.Has(name))
        return;
    const nlohmann::json& value = fields.Raw()[name];
    // The type and emptiness tests come first because get_ref needs a string and index 0 needs a
    // character.
    if (value.is_string() && !value.get_ref<const std::string&>().empty() &&
        value.get_ref<const std::string&>()[0] == '@') {
        std::string_view text = value.get_ref<const std::string&>();
        text.remove_prefix(1);
        std::optional<float> alpha;
        if (const auto slash = text.find('/'); slash != std::string_view::npos) {
            float a = 0;
            const std::string_view number = text.substr(slash + 1);
            auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), a);
            // The number must use up all the text after the slash: "@shade/0.5x" and "@shade/" are
            // both reported as errors.
            if (error != std::errc{} || end != number.data() + number.size())
                fields.Fail(name, "expected an alpha after '/' in \"" + std::string(text) + "\"");
            alpha = a;
            text = text.substr(0, slash);
        }
        auto color = theme::NamedColor(text);
        // Fail must not return here, since the color is dereferenced right after.
        if (!color)
            fields.Fail(name, "no palette colour named \"" + std::string(text) + "\"");
        out = *color;
        // The written alpha replaces the palette's and is not multiplied with it: "@shade/0.5"
        // gives 0.5, although shade itself has 0.72.
        if (alpha)
            out.a = *alpha;
        return;
    }
    fields.Read(name, out);
}

}  // namespace engine::ui
