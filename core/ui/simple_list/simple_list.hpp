#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "core/ui/simple_list/item_data.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/resources.hpp"

namespace engine {
class FieldReader;
}

namespace vinto::core::Utils::SimpleList {

/// Shows a collection as one cell per element, made from a template cell that is a child of
/// the list's object. The cells are the list's own: giving it another collection destroys them
/// (at the end of the frame, so the old and the new cells are both children until then) and
/// builds new ones; giving it the same collection object again does nothing. The templates are
/// hidden at creation and copied from the descriptions they were built from (their references
/// are dotted paths from the cell itself).
class SimpleList : public engine::Component {
  public:
    /// The cell every element is shown in (carries a SimpleListItem heir); a direct child.
    engine::Ref<engine::Object> ListItemTemplate;
    /// Optional: placed between two neighbouring cells; a direct child.
    engine::Ref<engine::Object> ListDelimiterTemplate;

    [[nodiscard]] const ListData& Data() const { return _data; }
    /// The collection when it holds T elements, else nullptr.
    template <class T>
    [[nodiscard]] std::shared_ptr<const std::vector<T>> DataAs() const {
        return _data.As<T>();
    }

    /// Shows `collection` (nullptr: no cells). Throws std::logic_error when there are elements
    /// but no template cell, or the template cell has no SimpleListItem.
    void SetData(ListData data);
    template <class T>
    void SetData(std::shared_ptr<const std::vector<T>> collection) {
        SetData(ListData(std::move(collection)));
    }
    template <class T>
    void SetData(std::shared_ptr<std::vector<T>> collection) {
        SetData(ListData(std::shared_ptr<const std::vector<T>>(std::move(collection))));
    }
    void SetData(std::nullptr_t) { SetData(ListData()); }

    void Awake() override;
    void Deserialize(engine::FieldReader& fields) override;

  private:
    /// Destroys every child except the two templates, last first (at the end of the frame).
    void Clear();
    engine::Object& Copy(const engine::TemplatePtr& source, const char* what);

    engine::TemplatePtr _itemSource;
    engine::TemplatePtr _delimiterSource;
    ListData _data;
};

}  // namespace vinto::core::Utils::SimpleList
