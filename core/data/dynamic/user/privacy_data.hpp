#pragma once

#include "core/data/dynamic/json_record.hpp"
#include "core/data/static/privacy/privacy_status.hpp"
#include "engine/core/event.hpp"

namespace vinto::core::Data::Dynamic::User {

/// The privacy consent state, stored as `{"_status":<n>}`. Owned by the dynamic data container
/// for the whole run.
class PrivacyData : public IJsonRecord {
  public:
    using StatusType = Static::Privacy::PrivacyStatus;

    PrivacyData() = default;
    PrivacyData(const PrivacyData&) = delete;
    PrivacyData& operator=(const PrivacyData&) = delete;

    /// Raised after the status changed to a different value.
    engine::Event<> OnChanged;

    [[nodiscard]] StatusType Status() const { return _status; }
    void SetStatus(StatusType status);

    void WriteJson(Json& object) const override;
    void ReadJson(const Json& object) override;

  private:
    StatusType _status = StatusType::NotChecked;
};

}  // namespace vinto::core::Data::Dynamic::User
