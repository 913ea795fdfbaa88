/*
 * Builds the validators that the command line attaches to its options. Each wraps a function that
 * returns an empty text to accept a value and a message to refuse it, which is the CLI11
 * convention. The numeric ones share ParseWhole and add their own range; the parsed number is
 * dropped, because CLI11 converts the text again for the bound variable.
 */
#include "app/option_checks.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace hexfall {
namespace {

// The whole text must be the number: from_chars alone would accept "12abc".
template <class T>
bool ParseWhole(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Both tests are needed: the error catches empty texts and numbers too large for T, and the
    // position catches leftovers. For an int, "3000000000" fails the first and "12abc" the second.
    return error == std::errc() && stop == end;
}

}  // namespace

CLI::Validator PositiveWholeNumber() {
    // The second argument of the validator is its description, left empty so that the help shows
    // just the option's type name.
    return CLI::Validator(
        [](std::string& text) -> std::string {
            int value = 0;
            if (ParseWhole(text, value) && value >= 1)
                return {};
            return "expected a whole number, 1 or more (got \"" + text + "\")";
        },
        "");
}

CLI::Validator WholeNumber() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            int value = 0;
            if (ParseWhole(text, value) && value >= 0)
                return {};
            return "expected a whole number, 0 or more (got \"" + text + "\")";
        },
        "");
}

CLI::Validator SeedNumber() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // Parsing into an unsigned type refuses "-1" outright, where a conversion could wrap
            // it to the largest value.
            std::uint64_t value = 0;
            if (ParseWhole(text, value))
                return {};
            return "expected a whole number from 0 to " +
                   std::to_string(std::numeric_limits<std::uint64_t>::max()) + " (got \"" + text +
                   "\")";
        },
        "");
}

CLI::Validator NotEmpty(const std::string& what) {
    // The description is captured by value because the validator outlives this call.
    return CLI::Validator(
        [what](std::string& text) -> std::string {
            return text.empty() ? "expected " + what + ", not an empty text" : std::string();
        },
        "");
}

CLI::Validator NonNegativeSeconds() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            double value = 0.0;
            // from_chars reads "inf" and "nan" as numbers, so isfinite has to turn them away.
            if (ParseWhole(text, value) && std::isfinite(value) && value >= 0.0)
                return {};
            return "expected a number of seconds, 0 or more (got \"" + text + "\")";
        },
        "");
}

CLI::Validator OneOf(const std::vector<std::string>& names) {
    // The list is worded once, for the message: Low, Medium and High become "Low, Medium or High".
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            list += i + 1 == names.size() ? " or " : ", ";
        list += names[i];
    }
    return CLI::Validator(
        [names, list](std::string& text) -> std::string {
            // The comparison is exact, so "low" does not match "Low".
            for (const std::string& name : names)
                if (text == name)
                    return {};
            return "expected " + list + " (got \"" + text + "\")";
        },
        "");
}

}  // namespace hexfall
