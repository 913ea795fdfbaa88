#include "core/device/accessibility_data.hpp"

namespace vinto::core::Managers::Accessibility {

void AccessibilityData::WriteJson(Data::Dynamic::Json& object) const {
    object["Palette"] = Palette;
    object["UiScale"] = UiScale;
    object["SteerLeft"] = SteerLeft;
    object["SteerRight"] = SteerRight;
}

void AccessibilityData::ReadJson(const Data::Dynamic::Json& object) {
    using namespace Data::Dynamic::JsonFields;
    // Read every member before storing any, so that a wrong type leaves the record unchanged.
    auto palette = ReadString(object, "Palette");
    auto scale = ReadInt(object, "UiScale");
    auto left = ReadString(object, "SteerLeft");
    auto right = ReadString(object, "SteerRight");
    Assign(Palette, std::move(palette));
    Assign(UiScale, std::move(scale));
    Assign(SteerLeft, std::move(left));
    Assign(SteerRight, std::move(right));
}

}  // namespace vinto::core::Managers::Accessibility
