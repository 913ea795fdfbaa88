/*
 * Turns records into compact JSON text and back, and gives ReadJson implementations typed reads of
 * single members. On the way out the record fills an empty object, which is then dumped. On the
 * way in the text is parsed and checked to be an object before the record sees it. Nothing here
 * rolls a record back, so a ReadJson must finish every read that can throw before it stores its
 * first field.
 */
#include "core/data/dynamic/json_record.hpp"

#include <limits>

#include "engine/core/log.hpp"

namespace vinto::core::Data::Dynamic {
namespace {

// Both callers pass a `min` of 0 or below and a `max` of 0 or above; the unsigned branch relies on
// this, as it tests only `max`.
std::int64_t ReadInteger(const Json& value, const char* name, std::int64_t min, std::int64_t max) {
    if (!value.is_number_integer())
        throw StoredFormatError(std::string("member ") + name + " is not an integer");
    // The parser holds non-negative integers as unsigned. They are compared before the cast:
    // 18446744073709551615 would turn into -1 as a signed value and pass the range check of an
    // int.
    if (value.is_number_unsigned()) {
        const auto unsignedValue = value.get<std::uint64_t>();
        if (unsignedValue > static_cast<std::uint64_t>(max))
            throw StoredFormatError(std::string("member ") + name + " is out of range");
        return static_cast<std::int64_t>(unsignedValue);
    }
    const auto signedValue = value.get<std::int64_t>();
    if (signedValue < min || signedValue > max)
        throw StoredFormatError(std::string("member ") + name + " is out of range");
    return signedValue;
}

// The pointer leads into `object` and is valid only as long as that is. A member holding JSON null
// is found, so it ends in a type error and does not count as absent.
const Json* Find(const Json& object, const char* name) {
    const auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

}  // namespace

std::string ToJsonText(const IJsonRecord& record) {
    // Starting from an explicit object makes a record that writes nothing come out as {} and not
    // as null.
    Json object = Json::object();
    record.WriteJson(object);
    // Replace rather than throw on invalid UTF-8 in a string (a pasted name): a save must never
    // fail and lose the rest of the record.
    return object.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void FromJsonText(std::string_view text, IJsonRecord& record) {
    // With exceptions turned off, a syntax error or an empty text gives a discarded value, which
    // becomes a StoredFormatError like the other failures.
    Json object = Json::parse(text, nullptr, false);
    if (object.is_discarded())
        throw StoredFormatError("not valid JSON");
    if (!object.is_object())
        throw StoredFormatError("not a JSON object");
    record.ReadJson(object);
}

namespace JsonFields {

std::optional<int> ReadInt(const Json& object, const char* name) {
    const Json* value = Find(object, name);
    if (!value)
        return std::nullopt;
    return static_cast<int>(ReadInteger(*value, name, std::numeric_limits<int>::min(),
                                        std::numeric_limits<int>::max()));
}

std::optional<std::uint32_t> ReadUInt(const Json& object, const char* name) {
    const Json* value = Find(object, name);
    if (!value)
        return std::nullopt;
    return static_cast<std::uint32_t>(
        ReadInteger(*value, name, 0, std::numeric_limits<std::uint32_t>::max()));
}

std::optional<bool> ReadBool(const Json& object, const char* name) {
    const Json* value = Find(object, name);
    if (!value)
        return std::nullopt;
    if (!value->is_boolean())
        throw StoredFormatError(std::string("member ") + name + " is not a boolean");
    return value->get<bool>();
}

std::optional<std::string> ReadString(const Json& object, const char* name) {
    const Json* value = Find(object, name);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        throw StoredFormatError(std::string("member ") + name + " is not a string");
    return value->get<std::string>();
}

std::optional<std::vector<int>> ReadIntArray(const Json& object, const char* name) {
    const Json* value = Find(object, name);
    if (!value)
        return std::nullopt;
    if (!value->is_array())
        throw StoredFormatError(std::string("member ") + name + " is not an array");
    std::vector<int> values;
    values.reserve(value->size());
    // One bad element throws away the whole list; an empty array gives an empty vector, which is
    // different from none.
    for (const auto& element : *value)
        values.push_back(static_cast<int>(ReadInteger(
            element, name, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
    return values;
}

// None passes through, so the result of ReadInt can be handed in directly: -3 becomes 0, while 0
// and 7 stay.
std::optional<int> NotNegative(std::optional<int> value, std::string_view what) {
    if (!value || *value >= 0)
        return value;
    engine::log::Warning("Stored " + std::string(what) + " was " + std::to_string(*value) +
                         ", which it can never be; mended to 0");
    return 0;
}

}  // namespace JsonFields
}  // namespace vinto::core::Data::Dynamic
