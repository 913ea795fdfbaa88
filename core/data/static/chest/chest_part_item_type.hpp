#pragma once

#include <cstdint>
#include <string_view>

namespace vinto::core::Data::Static::Chest {

/// Kind of an item in the inventory, a price or a reward. The integer values are stored in the
/// player's saved texts, so they never change.
enum class ChestPartItemType : std::int32_t {
    Resource = 0,  ///< an amount of a catalogue resource, by identifier
    Chest = 1,     ///< a number of catalogue chests; opened in turn when granted
    Social = 2,    ///< a store-payment token in a price; refers to no catalogue record
};

/// The enumerator's name ("Resource", "Chest", "Social"); "Unknown" for any other value.
[[nodiscard]] constexpr std::string_view ToString(ChestPartItemType type) {
    switch (type) {
        case ChestPartItemType::Resource:
            return "Resource";
        case ChestPartItemType::Chest:
            return "Chest";
        case ChestPartItemType::Social:
            return "Social";
    }
    return "Unknown";
}

}  // namespace vinto::core::Data::Static::Chest
