#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.hpp"

namespace vinto::core::Data::Static {

/// Reads the fields of one designer record (a JSON object) of the catalogue file. Every failure
/// is an engine::AssetError naming the file, the record ("ChestsStatic[3] Reward_01") and the
/// field ("Items[2].MinAmount"). Done() refuses members nobody asked for, so a misspelt optional
/// field cannot silently fall back to its default. The reader refers to the JSON it was given:
/// keep the document alive while reading.
class RecordReader {
  public:
    /// `object` must be a JSON object; otherwise the record itself is reported.
    RecordReader(const nlohmann::json& object, std::string file, std::string record,
                 std::string fieldPrefix = {});

    [[nodiscard]] const std::string& File() const { return _file; }
    [[nodiscard]] const std::string& Record() const { return _record; }
    [[nodiscard]] bool Has(const char* field) const { return _object.contains(field); }

    /// A field that must be present.
    template <class T>
    void Require(const char* field, T& out) {
        Convert(field, Take(field, true), out);
    }
    /// A field with a default: `out` keeps its value when the field is absent.
    template <class T>
    void Read(const char* field, T& out) {
        if (const nlohmann::json* value = TakeOptional(field))
            Convert(field, *value, out);
    }
    /// An enumeration written by name ("Resource", "Blue").
    template <class E>
    void RequireEnum(const char* field, E& out,
                     std::span<const std::pair<std::string_view, E>> names) {
        out = ParseEnum(field, Take(field, true), names);
    }
    template <class E>
    void ReadEnum(const char* field, E& out,
                  std::span<const std::pair<std::string_view, E>> names) {
        if (const nlohmann::json* value = TakeOptional(field))
            out = ParseEnum(field, *value, names);
    }

    /// A required array field; its elements are read by the caller.
    const nlohmann::json& RequireArray(const char* field);
    /// An optional array field; an empty array when absent.
    const nlohmann::json& ReadArray(const char* field);
    /// A required nested object, read with the same record name and "field." before its fields.
    RecordReader RequireObject(const char* field);
    /// The element `index` of an array field, read as a nested object ("Items[2].").
    RecordReader Element(const char* field, const nlohmann::json& array, std::size_t index) const;

    /// A reference to a record of `list` by its Ident. A missing field or an unknown identifier
    /// fails; with `nullable`, a JSON null means "none".
    template <class T>
    const T* RequireRef(const char* field, const std::vector<std::unique_ptr<T>>& list,
                        std::string_view kind, bool nullable = false) {
        const nlohmann::json& value = Take(field, true);
        if (nullable && value.is_null())
            return nullptr;
        return Resolve(field, value, list, kind);
    }
    /// A list of references, each an Ident; an empty list when the field is absent and
    /// `optional` is set.
    template <class T>
    std::vector<const T*> RefList(const char* field, const std::vector<std::unique_ptr<T>>& list,
                                  std::string_view kind, bool optional = false) {
        const nlohmann::json& array = optional ? ReadArray(field) : RequireArray(field);
        std::vector<const T*> out;
        out.reserve(array.size());
        for (std::size_t i = 0; i < array.size(); ++i)
            out.push_back(Resolve(Indexed(field, i).c_str(), array[i], list, kind));
        return out;
    }

    /// Fails for any member that no Require/Read/... call asked for.
    void Done() const;

    [[noreturn]] void Fail(std::string_view field, const std::string& what) const;

    /// "field[i]", the name of an array element in messages.
    static std::string Indexed(std::string_view field, std::size_t index);
    /// A wrong value as a message shows it: as written when small, else by its kind and size,
    /// and never more than a line.
    static std::string Excerpt(const nlohmann::json& value);
    /// `text`, cut to a line.
    static std::string Cut(std::string text);

  private:
    const nlohmann::json& Take(const char* field, bool required);
    const nlohmann::json* TakeOptional(const char* field);

    void Convert(const char* field, const nlohmann::json& value, bool& out) const;
    void Convert(const char* field, const nlohmann::json& value, int& out) const;
    void Convert(const char* field, const nlohmann::json& value, std::uint32_t& out) const;
    void Convert(const char* field, const nlohmann::json& value, float& out) const;
    void Convert(const char* field, const nlohmann::json& value, std::string& out) const;
    void Convert(const char* field, const nlohmann::json& value, engine::Vec2& out) const;
    void Convert(const char* field, const nlohmann::json& value, std::vector<int>& out) const;
    void Convert(const char* field, const nlohmann::json& value,
                 std::vector<engine::Vec2>& out) const;

    template <class E>
    E ParseEnum(const char* field, const nlohmann::json& value,
                std::span<const std::pair<std::string_view, E>> names) const {
        if (value.is_string()) {
            const auto& text = value.get_ref<const std::string&>();
            for (const auto& [name, enumerator] : names)
                if (name == text)
                    return enumerator;
        }
        std::string expected;
        for (const auto& [name, enumerator] : names)
            expected += (expected.empty() ? "" : ", ") + std::string(name);
        Fail(field, "expected one of " + expected + ", not " + Excerpt(value));
    }

    template <class T>
    const T* Resolve(const char* field, const nlohmann::json& value,
                     const std::vector<std::unique_ptr<T>>& list, std::string_view kind) const {
        if (!value.is_string())
            Fail(field, "expected the Ident of a " + std::string(kind));
        const auto& ident = value.get_ref<const std::string&>();
        for (const auto& record : list)
            if (record->Ident == ident)
                return record.get();
        Fail(field, "no " + std::string(kind) + " with Ident '" + Cut(ident) + "'");
    }

    const nlohmann::json& _object;
    std::string _file;
    std::string _record;
    std::string _prefix;
    std::set<std::string, std::less<>> _used;
};

}  // namespace vinto::core::Data::Static
