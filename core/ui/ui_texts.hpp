#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vinto::core::UI {

/// Values for the "%name%" markers of a text.
using TextValues = std::vector<std::pair<std::string, std::string>>;

/// The registry's LocalizationManager text for `key` in the language shown, its markers filled
/// in; the key itself (filled in) before the registry has the lookup.
std::string Tr(const std::string& key, const TextValues& values = {});
/// A counted text in the form the language uses for `n` ("%n%" becomes `n`), markers filled in.
std::string TrCounted(const std::string& key, long long n, const TextValues& values = {});
/// The ordinal of a place in the language shown ("2nd", "2-е", "第2名", "2位").
std::string TrOrdinal(long long n);

}  // namespace vinto::core::UI
