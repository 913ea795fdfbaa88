#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace vinto::core::Data::Dynamic {

/// The JSON document type of stored texts: members keep the order in which they were written.
using Json = nlohmann::ordered_json;

/// A stored text that is not JSON, or whose members do not have the types of its record.
class StoredFormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// A record stored as one JSON object.
/// Writing emits every persisted field, base-class fields first, in declaration order.
/// Reading overwrites: a member that is present replaces its field, an absent member leaves the
/// field as it is, members of other names are ignored and an array replaces the whole list.
/// Reading is all or nothing: when it throws StoredFormatError the record is unchanged, and it
/// raises no change event.
class IJsonRecord {
  public:
    virtual ~IJsonRecord() = default;
    virtual void WriteJson(Json& object) const = 0;
    virtual void ReadJson(const Json& object) = 0;
};

/// The record as compact JSON text (no spaces, no line breaks).
[[nodiscard]] std::string ToJsonText(const IJsonRecord& record);
/// Overwrites `record` from `text`; throws StoredFormatError (record unchanged) when unreadable.
void FromJsonText(std::string_view text, IJsonRecord& record);

/// Typed reads of one member of a JSON object: none when the member is absent, a
/// StoredFormatError when it is present with another type or out of the field's range.
namespace JsonFields {

[[nodiscard]] std::optional<int> ReadInt(const Json& object, const char* name);
[[nodiscard]] std::optional<std::uint32_t> ReadUInt(const Json& object, const char* name);
[[nodiscard]] std::optional<bool> ReadBool(const Json& object, const char* name);
[[nodiscard]] std::optional<std::string> ReadString(const Json& object, const char* name);
[[nodiscard]] std::optional<std::vector<int>> ReadIntArray(const Json& object, const char* name);

/// The member's array, each element (a JSON object) read by `readElement`.
template <class T, class ReadElement>
[[nodiscard]] std::optional<std::vector<T>> ReadObjectArray(const Json& object, const char* name,
                                                            ReadElement readElement) {
    const auto it = object.find(name);
    if (it == object.end())
        return std::nullopt;
    if (!it->is_array())
        throw StoredFormatError(std::string("member ") + name + " is not an array");
    std::vector<T> values;
    values.reserve(it->size());
    for (const auto& element : *it) {
        if (!element.is_object())
            throw StoredFormatError(std::string("an element of ") + name + " is not an object");
        values.push_back(readElement(element));
    }
    return values;
}

/// A stored count or index that its record never lets go below 0, as an edited or damaged text
/// may hold: a negative value is mended to 0, with a warning naming `what`.
[[nodiscard]] std::optional<int> NotNegative(std::optional<int> value, std::string_view what);

/// Stores `value` into `field` when it holds one.
template <class T, class U>
void Assign(T& field, std::optional<U>&& value) {
    if (value)
        field = std::move(*value);
}

}  // namespace JsonFields
}  // namespace vinto::core::Data::Dynamic
