/*
 * Fills the table once in the constructor and returns texts by value, so callers own what they
 * get.
 */
#include "core/ui/localization_manager.hpp"

namespace vinto::core::Managers {

LocalizationManager::LocalizationManager()
    : _translations{
          {"VintoCore/Purchases/Completed", "Success!"},
          {"VintoCore/Purchases/Failed", "Something went wrong...\nTry again."},
          {"VintoCore/Purchases/Restored", "Purchases restored!"},
          {"VintoCore.Gif.Share.Wait", "Saving the GIF..."},
      } {}

std::string LocalizationManager::GetTranslation(const std::string& key) const {
    // find leaves the table untouched, whereas operator[] would insert an empty text for an
    // unknown key and is not available on a const map.
    const auto found = _translations.find(key);
    return found != _translations.end() ? found->second : key;
}

void LocalizationManager::SetParameter(const std::string& /*key*/, const std::string& /*value*/) {}

}  // namespace vinto::core::Managers
