#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component_types.hpp"
#include "engine/core/math.hpp"

namespace engine {

class Resources;

/// One component of a planned object: its type, found once, and its fields as written.
struct PlannedComponent {
    const ComponentTypes::Entry* kind = nullptr;
    std::string type;
    const nlohmann::json* fields = nullptr;  ///< inside the plan's own documents
    bool enabled = true;
};

/// One object of a description, checked and read: everything building a copy needs, so a copy
/// does not look the text over again.
struct PlannedObject {
    std::string name;
    std::string path;  ///< dotted, from the root, for messages
    /// A copy of another template built here: paths written in it find this copy's objects
    /// first, and faults in it name `file`, that template's own file.
    bool embedded = false;
    std::string file;
    const nlohmann::json* description = nullptr;  ///< embedded templates merged; for FieldReader
    std::optional<bool> active;
    std::optional<std::string> tag;
    std::optional<int> layer;
    std::optional<Vec3> position;
    std::optional<Quat> rotation;
    std::optional<Vec3> scale;
    std::vector<PlannedComponent> components;
    std::vector<PlannedObject> children;
};

/// An object description (a template's or a scene root's) read once: the object fields parsed,
/// the embedded templates merged in, the component types looked up. It holds for as long as the
/// component types it was made with. Faults are reported as AssetError naming the file, the
/// object path and the field, as building would.
class BuildPlan {
  public:
    /// Kept: the plan works on a copy of the description, so it stays right whatever becomes
    /// of the text it was made from. Borrowed: for a plan used at once, while the caller still
    /// holds the description unchanged (merged embedded templates are copies either way).
    enum class Description { Kept, Borrowed };

    BuildPlan(const nlohmann::json& description, Description how, std::string file,
              Resources& resources, const ComponentTypes& types);
    BuildPlan(const BuildPlan&) = delete;
    BuildPlan& operator=(const BuildPlan&) = delete;

    [[nodiscard]] const PlannedObject& Root() const { return _root; }
    /// The file the description came from.
    [[nodiscard]] const std::string& File() const { return _file; }

  private:
    std::string _file;
    /// The description and each merged embedded one; never changed once kept, so the
    /// pointers into them hold.
    std::vector<std::unique_ptr<const nlohmann::json>> _documents;
    PlannedObject _root;
};
using BuildPlanPtr = std::shared_ptr<const BuildPlan>;

}  // namespace engine
