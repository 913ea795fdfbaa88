#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine::i18n {

/// The language the desktop asks for, as gettext reads it: the colon-separated list in
/// LANGUAGE first, then the first set of LC_ALL, LC_MESSAGES and LANG. A locale name loses its
/// encoding and modifier ("ru_RU.UTF-8@x" → "ru_RU"), then is tried whole and as its language
/// alone ("ru"); "C" and "POSIX" mean English. The first name `available` accepts wins; nothing
/// when none does.
std::optional<std::string> LocaleLanguage(
    const std::function<const char*(const char*)>& environment,
    const std::function<bool(std::string_view)>& available);

}  // namespace engine::i18n
