#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vinto::core::Utils {

/// A record whose single field is an array; the shape bare arrays are read through.
template <class T>
struct Wrapper {
    std::vector<T> Array;
};

template <class T>
void from_json(const nlohmann::json& json, Wrapper<T>& wrapper) {
    json.at("Array").get_to(wrapper.Array);
}

class JsonUtils {
  public:
    /// Reads a bare JSON array of T (elements read with T's from_json) by wrapping it as
    /// `{ "Array": <json>}` and reading the wrapper. Throws nlohmann::json::exception when the
    /// text is not such an array.
    template <class T>
    [[nodiscard]] static std::vector<T> GetArray(const std::string& json) {
        const auto document = nlohmann::json::parse("{ \"Array\": " + json + "}");
        return document.get<Wrapper<T>>().Array;
    }
};

}  // namespace vinto::core::Utils
