/*
 * Turns the members of one JSON object into typed C++ values and stops with an engine::AssetError
 * at the first value that does not fit. The templates in the header fetch a member through Take or
 * TakeOptional, which note its name in `_used`, and hand it to the Convert overload of the target
 * type. Nested objects get a reader of their own whose prefix extends the parent's, so Fail can
 * report the full field path. Done compares the object with `_used` and therefore has to come
 * after the last read.
 */
#include "core/data/static/record_reader.hpp"

#include <limits>

#include "engine/core/asset_error.hpp"

namespace vinto::core::Data::Static {
namespace {

// Handed out by reference for an absent array field, so it must be a static that outlives the
// call.
const nlohmann::json& EmptyArray() {
    static const nlohmann::json empty = nlohmann::json::array();
    return empty;
}

// Enough of a wrong value for a designer to recognise it.
constexpr std::size_t kExcerptChars = 60;

// Looks one level down without recursing: [1, "a"] passes, [1, []] does not, and an empty
// container passes.
bool HoldsOnlyScalars(const nlohmann::json& value) {
    for (const auto& item : value)
        if (item.is_structured())
            return false;
    return true;
}

}  // namespace

// A wrong value as it appears in a message: a scalar or a small flat array or object as written,
// anything larger by its kind and size, and never more than kExcerptChars of text. Writing a
// whole value out could flood the message, and writing a deeply nested one recurses per level.
std::string RecordReader::Excerpt(const nlohmann::json& value) {
    constexpr std::size_t kSmall = 4;
    // Size and nesting are tested before dump() runs. [1,2,3] is shown as written, [1,2,3,4,5]
    // becomes "an array of 5 elements", and [[1]] is described by its size too, because it is
    // nested.
    if (value.is_structured() && (value.size() > kSmall || !HoldsOnlyScalars(value))) {
        const char* kind = value.is_array() ? "an array of " : "an object of ";
        const char* items = value.is_array() ? " elements" : " fields";
        return kind + std::to_string(value.size()) + items;
    }
    // Indent -1 keeps the text on one line. With the replace handler, invalid UTF-8 in a string
    // does not make dump() throw its own exception in place of the AssetError being built.
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return Cut(std::move(text));
}

std::string RecordReader::Cut(std::string text) {
    // The limit counts bytes without the dots: 60 stay untouched, 61 become 60 plus "...".
    if (text.size() > kExcerptChars)
        text = text.substr(0, kExcerptChars) + "...";
    return text;
}

RecordReader::RecordReader(const nlohmann::json& object, std::string file, std::string record,
                           std::string fieldPrefix)
    : _object(object),
      _file(std::move(file)),
      _record(std::move(record)),
      _prefix(std::move(fieldPrefix)) {
    // RequireObject and Element test their value before they build a reader, so this check serves
    // readers built directly, such as the one for the whole document.
    if (!_object.is_object()) {
        std::string where = _prefix;
        if (!where.empty() && where.back() == '.')
            where.pop_back();
        Fail("", "expected an object" + (where.empty() ? std::string() : " for " + where) +
                     ", not " + Excerpt(_object));
    }
}

const nlohmann::json& RecordReader::Take(const char* field, bool required) {
    auto it = _object.find(field);
    if (it == _object.end()) {
        if (required)
            Fail(field, "missing");
        return EmptyArray();
    }
    // Only a fetch marks the name. A member merely tested with Has() still counts as unknown in
    // Done().
    _used.emplace(field);
    return *it;
}

// Null means the member is absent. A JSON null that is present comes back as a valid pointer and
// has to pass Convert, so it does not select the default.
const nlohmann::json* RecordReader::TakeOptional(const char* field) {
    auto it = _object.find(field);
    if (it == _object.end())
        return nullptr;
    _used.emplace(field);
    return &*it;
}

const nlohmann::json& RecordReader::RequireArray(const char* field) {
    const nlohmann::json& value = Take(field, true);
    if (!value.is_array())
        Fail(field, "expected an array, not " + Excerpt(value));
    return value;
}

const nlohmann::json& RecordReader::ReadArray(const char* field) {
    const nlohmann::json* value = TakeOptional(field);
    if (!value)
        return EmptyArray();
    if (!value->is_array())
        Fail(field, "expected an array, not " + Excerpt(*value));
    return *value;
}

RecordReader RecordReader::RequireObject(const char* field) {
    const nlohmann::json& value = Take(field, true);
    if (!value.is_object())
        Fail(field, "expected an object, not " + Excerpt(value));
    // The child has its own `_used`, so the parent's Done() does not look inside it and the child
    // needs its own call. "Appodeal" under the prefix "AdsParams." gives "AdsParams.Appodeal.".
    return RecordReader(value, _file, _record, _prefix + field + ".");
}

RecordReader RecordReader::Element(const char* field, const nlohmann::json& array,
                                   std::size_t index) const {
    // `index` must be below array.size(), as the const operator[] does not check it. The array
    // field itself was already marked as used when the caller fetched it.
    const std::string name = Indexed(field, index);
    if (!array[index].is_object())
        Fail(name, "expected an object, not " + Excerpt(array[index]));
    return RecordReader(array[index], _file, _record, _prefix + name + ".");
}

void RecordReader::Done() const {
    // Names starting with "//" are let through, which gives the data a place for remarks.
    for (const auto& [name, value] : _object.items())
        if (!_used.contains(name) && !name.starts_with("//"))
            Fail(name, "unknown field");
}

void RecordReader::Fail(std::string_view field, const std::string& what) const {
    std::string fullField = _prefix + std::string(field);
    // An empty `field` means the object itself, so the prefix "Items[2]." is reported as
    // "Items[2]".
    if (field.empty() && !fullField.empty() && fullField.back() == '.')
        fullField.pop_back();
    throw engine::AssetError(_file, _record, fullField, what);
}

std::string RecordReader::Indexed(std::string_view field, std::size_t index) {
    return std::string(field) + "[" + std::to_string(index) + "]";
}

void RecordReader::Convert(const char* field, const nlohmann::json& value, bool& out) const {
    if (!value.is_boolean())
        Fail(field, "expected true or false, not " + Excerpt(value));
    out = value.get<bool>();
}

void RecordReader::Convert(const char* field, const nlohmann::json& value, int& out) const {
    if (!value.is_number_integer())
        Fail(field, "expected a whole number, not " + Excerpt(value));
    constexpr auto kMin = std::numeric_limits<int>::min();
    constexpr auto kMax = std::numeric_limits<int>::max();
    // The parser holds non-negative numbers as unsigned 64-bit, and a huge one read as signed
    // could turn negative and slip under kMax, hence the two comparisons. 3000000000 exceeds
    // 2147483647 and is refused; 2.0 already failed above as a floating-point value.
    const bool outOfRange =
        value.is_number_unsigned()
            ? value.get<std::uint64_t>() > static_cast<std::uint64_t>(kMax)
            : value.get<std::int64_t>() < kMin || value.get<std::int64_t>() > kMax;
    if (outOfRange)
        Fail(field, "out of range: " + Excerpt(value));
    out = value.get<int>();
}

void RecordReader::Convert(const char* field, const nlohmann::json& value,
                           std::uint32_t& out) const {
    // The sign is tested before the unsigned read below, where -1 would turn into a huge positive
    // number.
    if (!value.is_number_integer() || value.get<std::int64_t>() < 0)
        Fail(field, "expected a whole number of at least 0, not " + Excerpt(value));
    if (value.get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max())
        Fail(field, "too large: " + Excerpt(value));
    out = value.get<std::uint32_t>();
}

void RecordReader::Convert(const char* field, const nlohmann::json& value, float& out) const {
    // Whole numbers are accepted too: 3 is read as 3.0f.
    if (!value.is_number())
        Fail(field, "expected a number, not " + Excerpt(value));
    out = value.get<float>();
}

void RecordReader::Convert(const char* field, const nlohmann::json& value, std::string& out) const {
    if (!value.is_string())
        Fail(field, "expected a text, not " + Excerpt(value));
    out = value.get<std::string>();
}

void RecordReader::Convert(const char* field, const nlohmann::json& value,
                           engine::Vec2& out) const {
    // The size is tested first, so the two index accesses cannot leave the array.
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        Fail(field, "expected two numbers [x, y], not " + Excerpt(value));
    out = engine::Vec2(value[0].get<float>(), value[1].get<float>());
}

void RecordReader::Convert(const char* field, const nlohmann::json& value,
                           std::vector<int>& out) const {
    if (!value.is_array())
        Fail(field, "expected an array of whole numbers, not " + Excerpt(value));
    // A list in the data replaces the default contents of `out` instead of extending them.
    out.clear();
    for (std::size_t i = 0; i < value.size(); ++i) {
        int item = 0;
        // Goes through the int overload, so an element gets the same range check and is reported
        // by position, as "field[1]". The temporary name lives until the call returns.
        Convert(Indexed(field, i).c_str(), value[i], item);
        out.push_back(item);
    }
}

void RecordReader::Convert(const char* field, const nlohmann::json& value,
                           std::vector<engine::Vec2>& out) const {
    if (!value.is_array())
        Fail(field, "expected an array of [x, y] pairs, not " + Excerpt(value));
    out.clear();
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        engine::Vec2 item{};
        Convert(Indexed(field, i).c_str(), value[i], item);
        out.push_back(item);
    }
}

}  // namespace vinto::core::Data::Static
