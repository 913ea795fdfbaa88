/*
 * Converts the vibration setting to and from its JSON field, and kind names to enumeration values.
 */
#include "core/device/vibro_data.hpp"

#include <array>
#include <utility>

#include "core/device/vibro_type.hpp"

namespace vinto::core::Managers::Vibro {

void VibroData::WriteJson(Data::Dynamic::Json& object) const {
    object["Enabled"] = Enabled;
}

void VibroData::ReadJson(const Data::Dynamic::Json& object) {
    Data::Dynamic::JsonFields::Assign(Enabled,
                                      Data::Dynamic::JsonFields::ReadBool(object, "Enabled"));
}

std::optional<VibroType> ParseVibroType(std::string_view name) {
    // The table is separate from the enumeration: a new kind can be read by name only after it is
    // added here and the array size is raised.
    constexpr std::array<std::pair<std::string_view, VibroType>, 7> names{{
        {"NotificationSuccess", VibroType::NotificationSuccess},
        {"NotificationWarning", VibroType::NotificationWarning},
        {"NotificationError", VibroType::NotificationError},
        {"ImpactLight", VibroType::ImpactLight},
        {"ImpactMedium", VibroType::ImpactMedium},
        {"ImpactHeavy", VibroType::ImpactHeavy},
        {"Selection", VibroType::Selection},
    }};
    // The match is exact and case-sensitive, so "ImpactLight" is found while "impactlight" gives
    // no kind.
    for (const auto& [text, type] : names)
        if (text == name)
            return type;
    return std::nullopt;
}

}  // namespace vinto::core::Managers::Vibro
