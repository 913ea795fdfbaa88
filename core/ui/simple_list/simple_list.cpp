/*
 * Turns a collection into child objects built from saved JSON descriptions rather than by cloning
 * the live template children. Deserialize saves those descriptions, so it has to run before the
 * first SetData that has elements. The ListData kept by the list is both the source of the cells
 * and the mark by which a repeated collection is recognised.
 */
#include "core/ui/simple_list/simple_list.hpp"

#include <stdexcept>
#include <string>
#include <utility>

#include "core/ui/simple_list/simple_list_item.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/field_reader.hpp"
#include "engine/core/template.hpp"

namespace vinto::core::Utils::SimpleList {
namespace {

/// The description of the direct child named by the last part of the dotted path in `field`,
/// kept so that copies can be built from it; nullptr when the field is not set.
engine::TemplatePtr ChildDescription(engine::FieldReader& fields, const char* field) {
    std::string path;
    fields.Read(field, path);
    if (path.empty())
        return nullptr;
    // Only the last part counts: "Panel.List.Cell" gives "Cell". Without a dot rfind returns npos,
    // and npos + 1 wraps to 0, so the whole path is the name.
    const std::string name = path.substr(path.rfind('.') + 1);
    const nlohmann::json* self = fields.ObjectDescription();
    if (self && self->contains("children") && (*self)["children"].is_array()) {
        for (const auto& child : (*self)["children"]) {
            if (child.is_object() && child.contains("name") && child["name"] == name) {
                auto description = std::make_shared<engine::Template>();
                description->path = path;
                description->file = fields.File();
                description->root = child;
                return description;
            }
        }
    }
    fields.Fail(field, "\"" + path + "\" must name a direct child of the list (with a \"name\")");
}

}  // namespace

void SimpleList::Deserialize(engine::FieldReader& fields) {
    fields.ReadRef("ListItemTemplate", ListItemTemplate);
    fields.ReadRef("ListDelimiterTemplate", ListDelimiterTemplate);
    _itemSource = ChildDescription(fields, "ListItemTemplate");
    _delimiterSource = ChildDescription(fields, "ListDelimiterTemplate");
}

void SimpleList::Awake() {
    if (ListItemTemplate)
        ListItemTemplate->SetActive(false);
    if (ListDelimiterTemplate)
        ListDelimiterTemplate->SetActive(false);
}

void SimpleList::SetData(ListData data) {
    // Identity is the collection's address, so elements changed in place do not cause a rebuild,
    // and null after null also stops here.
    if (data.Identity() == _data.Identity())
        return;
    Clear();
    _data = std::move(data);
    const auto& items = _data.Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        engine::Object& cell = Copy(_itemSource, "ListItemTemplate");
        auto* item = cell.GetComponent<SimpleListItem>();
        if (!item)
            throw std::logic_error("SimpleList " + GetGameObject().Path() +
                                   ": the template cell has no SimpleListItem");
        item->SetData(items[i]);
        // A null pointer element equals the fresh cell's empty Data, so the item's SetData may
        // return without showing the object; this call shows it anyway.
        cell.SetActive(true);
        // Three elements give cell, delimiter, cell, delimiter, cell.
        if (i + 1 < items.size() && _delimiterSource)
            Copy(_delimiterSource, "ListDelimiterTemplate").SetActive(true);
    }
}

void SimpleList::Clear() {
    const auto& children = GetTransform().Children();
    for (std::size_t i = children.size(); i-- > 0;) {
        engine::Object& child = children[i]->GetGameObject();
        // Cells from an earlier call in the same frame are still children while they await
        // destruction, so they are skipped rather than destroyed twice.
        if (ListItemTemplate == &child || ListDelimiterTemplate == &child ||
            child.IsBeingDestroyed())
            continue;
        GetEngine().Destroy(child);
    }
}

engine::Object& SimpleList::Copy(const engine::TemplatePtr& source, const char* what) {
    if (!source)
        throw std::logic_error("SimpleList " + GetGameObject().Path() + ": no " + what);
    return GetEngine().Instantiate(*source, &GetTransform());
}

}  // namespace vinto::core::Utils::SimpleList
