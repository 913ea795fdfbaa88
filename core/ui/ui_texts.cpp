/*
 * Looks up the registry's LocalizationManager anew on each call, so texts work before it is
 * registered and use it from then on. Markers are filled in after the lookup, whether the text is
 * a translation or the bare key.
 */
#include "core/ui/ui_texts.hpp"

#include "core/managers/game_manager.hpp"
#include "core/ui/localization_manager.hpp"
#include "engine/i18n/translations.hpp"

namespace vinto::core::UI {

namespace {

const Managers::LocalizationManager* Lookup() {
    auto* registry = Managers::GameManager::instance();
    return registry && registry->HasManager<Managers::LocalizationManager>()
               ? registry->GetManager<Managers::LocalizationManager>()
               : nullptr;
}

}  // namespace

std::string Tr(const std::string& key, const TextValues& values) {
    const auto* lookup = Lookup();
    return engine::i18n::Substitute(lookup ? lookup->GetTranslation(key) : key, values);
}

std::string TrCounted(const std::string& key, long long n, const TextValues& values) {
    const auto* lookup = Lookup();
    return engine::i18n::Substitute(lookup ? lookup->GetCountedTranslation(key, n) : key, values);
}

std::string TrOrdinal(long long n) {
    const auto* lookup = Lookup();
    // Without the lookup the place is plain digits, so 2 gives "2".
    return lookup ? lookup->GetOrdinal(n) : std::to_string(n);
}

}  // namespace vinto::core::UI
