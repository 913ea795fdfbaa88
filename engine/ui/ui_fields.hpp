#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/field_reader.hpp"

namespace engine::ui {

/// Reads an enumeration written by name ("Center"); an unknown name fails with the list of
/// accepted ones. Used by the UI components' Deserialize.
template <class E>
void ReadEnum(const FieldReader& fields, const char* name, E& out,
              std::initializer_list<std::pair<std::string_view, E>> names) {
    if (!fields.Has(name) || fields.Raw()[name].is_null())
        return;
    const nlohmann::json& value = fields.Raw()[name];
    if (!value.is_string())
        fields.Fail(name, "expected a name");
    const std::string& text = value.get_ref<const std::string&>();
    std::string accepted;
    for (const auto& [n, e] : names) {
        if (n == text) {
            out = e;
            return;
        }
        accepted += (accepted.empty() ? "" : ", ") + std::string(n);
    }
    fields.Fail(name, "unknown value \"" + text + "\" (expected one of " + accepted + ")");
}

}  // namespace engine::ui
