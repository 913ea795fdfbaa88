/*
 * Stores a cell's value and triggers its redraw, doing neither when the new value refers to the
 * same object.
 */
#include "core/ui/simple_list/simple_list_item.hpp"

#include <utility>

#include "core/managers/not_implemented_error.hpp"

namespace vinto::core::Utils::SimpleList {

void SimpleListItem::SetData(ItemData value) {
    if (value == _data)
        return;
    // Stored before the object is shown and drawn, so code run by either step already sees the new
    // value through Data().
    _data = std::move(value);
    if (!GetGameObject().ActiveSelf())
        GetGameObject().SetActive(true);
    UpdateInternal();
}

void SimpleListItem::UpdateInternal() {
    throw Managers::NotImplementedError("SimpleListItem.UpdateInternal: not implemented");
}

}  // namespace vinto::core::Utils::SimpleList
