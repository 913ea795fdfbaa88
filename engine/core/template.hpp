#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

/// A parsed template file ("Prefabs/Cell"): the description of one object hierarchy.
struct Template {
    std::string path;     ///< resource path, as asked for
    std::string file;     ///< file it was read from, for messages
    nlohmann::json root;  ///< the root object's description
};
using TemplatePtr = std::shared_ptr<const Template>;

}  // namespace engine
