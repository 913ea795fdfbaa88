#pragma once

#include "core/data/dynamic/json_record.hpp"

namespace vinto::core::Managers::Vibro {

/// The stored vibration setting, {"Enabled":true} under the key "vibro".
class VibroData : public Data::Dynamic::IJsonRecord {
  public:
    bool Enabled = true;

    void WriteJson(Data::Dynamic::Json& object) const override;
    void ReadJson(const Data::Dynamic::Json& object) override;
};

}  // namespace vinto::core::Managers::Vibro
