#pragma once

#include <string>

#include "core/data/dynamic/json_record.hpp"

namespace vinto::core::Managers::Accessibility {

/// The stored accessibility settings under the key "accessibility":
/// {"Palette":"Standard","UiScale":100,"SteerLeft":"A","SteerRight":"D"}. Values are kept as
/// stored; AccessibilityManager decides which of them it can use.
class AccessibilityData : public Data::Dynamic::IJsonRecord {
  public:
    std::string Palette = "Standard";  ///< "Standard" or "ColourBlindSafe"
    int UiScale = 100;                 ///< per cent
    std::string SteerLeft = "A";       ///< key names
    std::string SteerRight = "D";

    void WriteJson(Data::Dynamic::Json& object) const override;
    void ReadJson(const Data::Dynamic::Json& object) override;
};

}  // namespace vinto::core::Managers::Accessibility
