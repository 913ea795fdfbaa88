/*
 * Holds the consent status: SetStatus announces a real change, while ReadJson replaces the value
 * silently.
 */
#include "core/data/dynamic/user/privacy_data.hpp"

namespace vinto::core::Data::Dynamic::User {

void PrivacyData::SetStatus(StatusType status) {
    if (_status == status)
        return;
    // Stored before the event, so a listener that calls Status() gets the new value.
    _status = status;
    OnChanged.Invoke();
}

void PrivacyData::WriteJson(Json& object) const {
    object["_status"] = static_cast<std::int32_t>(_status);
}

void PrivacyData::ReadJson(const Json& object) {
    if (auto status = JsonFields::ReadInt(object, "_status"))
        _status = static_cast<StatusType>(*status);
}

}  // namespace vinto::core::Data::Dynamic::User
