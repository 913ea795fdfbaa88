#pragma once

namespace vinto::core::Utils {

/// Keys of the device store. Each holds one compact JSON text.
struct UserPrefs {
    static constexpr const char* God = "god";            ///< the player's record
    static constexpr const char* Chests = "chests";      ///< the chest opening state
    static constexpr const char* Tutorial = "tutorial";  ///< reserved: nothing reads or writes it
    static constexpr const char* Privacy = "privacy";    ///< the consent state
    static constexpr const char* Vibro = "vibro";        ///< the vibration setting
    /// the tile palette, UI size and steering keys
    static constexpr const char* Accessibility = "accessibility";
    /// the language chosen in the settings, by code ("ru")
    static constexpr const char* Language = "language";
};

}  // namespace vinto::core::Utils
