/*
 * Turns a JSON object description into a tree of planned objects, checking it on the way and
 * building nothing. The BuildPlan constructor runs a local Planner, which walks the description
 * depth first and fills the tree in place. Where an object names a template, the template's JSON
 * and the object's own fields are merged into a new document, and that document is planned
 * instead. Planned objects and components point into the JSON rather than copy it, so merged
 * documents are stored in the plan's own list. The first fault throws an AssetError, which ends
 * the constructor.
 */
#include "engine/core/build_plan.hpp"

#include <utility>

#include "engine/core/asset_error.hpp"
#include "engine/core/field_reader.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/template.hpp"

namespace engine {
namespace {

constexpr int kMaximumDepth = 64;  // guards against templates that embed themselves

const char* kObjectKeys[] = {"name",  "active",   "tag",        "layer",    "position", "rotation",
                             "scale", "template", "components", "children", "comment"};

class Planner {
  public:
    Planner(std::vector<std::unique_ptr<const nlohmann::json>>& documents, std::string file,
            Resources& resources, const ComponentTypes& types)
        : _documents(documents), _resources(resources), _types(types) {
        _context.file = std::move(file);
        _context.resources = &resources;
    }

    // Takes ownership of a document and returns a reference that stays valid as more are added:
    // the list holds pointers, so its growth moves those and not the JSON they point to.
    const nlohmann::json& Keep(nlohmann::json description) {
        _documents.push_back(std::make_unique<const nlohmann::json>(std::move(description)));
        return *_documents.back();
    }

    // Fills `out` from `desc` and recurses into the children. `desc` must outlive the plan,
    // because `out.description` and the component fields point into it. `embedded` is true only
    // for the root of an expanded template, not for the children below it.
    void Plan(PlannedObject& out, const nlohmann::json& desc, const std::string& parentPath,
              int depth, bool embedded = false) {
        if (!desc.is_object())
            throw AssetError(_context.file, parentPath, "", "an object must be described by {...}");
        std::string name = "Object";
        if (desc.contains("name")) {
            if (!desc["name"].is_string())
                throw AssetError(_context.file, parentPath, "name", "expected a text");
            name = desc["name"].get<std::string>();
        }
        std::string path = parentPath.empty() ? name : parentPath + "." + name;
        // Children and template expansions each add one level from 0 at the root, so depth 64
        // passes and 65 throws. Without this a template that embeds itself would recurse without
        // end.
        if (depth > kMaximumDepth)
            throw AssetError(_context.file, path, "template",
                             "templates nest too deeply (a cycle?)");

        for (const auto& [key, value] : desc.items()) {
            bool known = false;
            for (const char* k : kObjectKeys)
                known = known || key == k;
            if (!known)
                throw AssetError(_context.file, path, key, "unknown object field");
        }

        // Nothing has been written to `out` yet; the merged description fills it. It gets
        // `parentPath` rather than `path`, since Plan appends the name itself and would otherwise
        // double it.
        if (desc.contains("template")) {
            PlanEmbedded(out, desc, parentPath, path, depth);
            return;
        }

        out.name = std::move(name);
        out.path = std::move(path);
        out.embedded = embedded;
        if (embedded)
            out.file = _context.file;
        out.description = &desc;
        ReadObjectFields(out, desc);
        ReadComponents(out, desc);
        if (desc.contains("children")) {
            if (!desc["children"].is_array())
                throw AssetError(_context.file, out.path, "children",
                                 "expected an array of objects");
            // Sized once before the recursion, so the reference each child's Plan holds is not
            // moved by a later sibling.
            out.children.resize(desc["children"].size());
            std::size_t i = 0;
            for (const auto& child : desc["children"])
                Plan(out.children[i++], child, out.path, depth + 1);
        }
    }

  private:
    void PlanEmbedded(PlannedObject& out, const nlohmann::json& desc, const std::string& parentPath,
                      const std::string& path, int depth) {
        if (!desc["template"].is_string())
            throw AssetError(_context.file, path, "template", "expected a resource path");
        const std::string templatePath = desc["template"].get<std::string>();
        TemplatePtr embedded;
        try {
            embedded = _resources.LoadTemplate(templatePath);
        } catch (const AssetError& e) {
            // Reported against the embedding object, with the loader's own message kept as the
            // reason.
            throw AssetError(_context.file, path, "template", e.what());
        }
        // Build the embedded template as if its description were written here, with this
        // description's own fields as overrides.
        nlohmann::json merged = embedded->root;
        // Overrides replace whole top-level values. "template" is left out so that a template
        // whose own root embeds another keeps that reference, which the next Plan call then
        // expands.
        for (const auto& [key, value] : desc.items())
            if (key != "template")
                merged[key] = value;
        // Lists add up instead of replacing: template children [A] with own children [B] give [A,
        // B]. The loop above has already overwritten A, so it is restored first. When only one
        // side has the list, the merge is already right.
        if (desc.contains("children") && embedded->root.contains("children")) {
            merged["children"] = embedded->root["children"];
            for (const auto& child : desc["children"])
                merged["children"].push_back(child);
        }
        if (desc.contains("components") && embedded->root.contains("components")) {
            merged["components"] = embedded->root["components"];
            for (const auto& c : desc["components"])
                merged["components"].push_back(c);
        }
        // Faults inside the embedded description are reported against its own file.
        const std::string outerFile = std::exchange(_context.file, embedded->file);
        Plan(out, Keep(std::move(merged)), parentPath, depth + 1, true);
        _context.file = outerFile;
    }

    void ReadObjectFields(PlannedObject& out, const nlohmann::json& desc) {
        // A missing key leaves the field unset, so "not given" stays distinct from any given
        // value.
        auto read = [&](const char* key, auto& field) {
            if (!desc.contains(key))
                return;
            try {
                detail::FromJson(desc[key], field.emplace());
            } catch (const std::runtime_error& e) {
                throw AssetError(_context.file, out.path, key, e.what());
            }
        };
        read("active", out.active);
        read("tag", out.tag);
        read("layer", out.layer);
        if (out.layer && (*out.layer < 0 || *out.layer > 31))
            throw AssetError(_context.file, out.path, "layer", "expected 0...31");
        read("position", out.position);
        read("rotation", out.rotation);
        read("scale", out.scale);
    }

    void ReadComponents(PlannedObject& out, const nlohmann::json& desc) {
        if (!desc.contains("components"))
            return;
        const auto& list = desc["components"];
        if (!list.is_array())
            throw AssetError(_context.file, out.path, "components", "expected an array");
        out.components.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            const auto& entry = list[i];
            const std::string where = "components[" + std::to_string(i) + "]";
            if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
                throw AssetError(_context.file, out.path, where + ".type",
                                 "expected a component type name");
            PlannedComponent& component = out.components.emplace_back();
            component.type = entry["type"].get<std::string>();
            // Resolved while planning, so an unknown type name is reported before any object
            // exists.
            component.kind = _types.Find(component.type);
            if (!component.kind)
                throw AssetError(_context.file, out.path, where + ".type",
                                 "unknown component type \"" + component.type + "\"");
            component.fields = &entry;
            FieldReader(entry, _context, out.path, component.type, &desc)
                .Read("enabled", component.enabled);
        }
    }

    std::vector<std::unique_ptr<const nlohmann::json>>& _documents;
    Resources& _resources;
    const ComponentTypes& _types;
    BuildContext _context;  // only the file and the resources: nothing is built here
};

}  // namespace

BuildPlan::BuildPlan(const nlohmann::json& description, Description how, std::string file,
                     Resources& resources, const ComponentTypes& types)
    : _file(std::move(file)) {
    Planner planner(_documents, _file, resources, types);
    // Keep takes its argument by value, so a Kept description is copied into the plan. Otherwise
    // the plan points into the caller's JSON, which must then outlive it.
    planner.Plan(_root, how == Description::Kept ? planner.Keep(description) : description, "", 0);
}

}  // namespace engine
