#pragma once

#include "core/ui/simple_list/item_data.hpp"
#include "engine/core/component.hpp"

namespace vinto::core::Utils::SimpleList {

/// One cell of a SimpleList: shows its Data. Heirs draw the value in UpdateInternal(), which
/// SetData calls whenever the value changes (after showing the cell's object, so the heir is
/// awake and enabled by then).
class SimpleListItem : public engine::Component {
  public:
    [[nodiscard]] const ItemData& Data() const { return _data; }
    /// The value when it is a T, else nullptr.
    template <class T>
    [[nodiscard]] const T* DataAs() const {
        return _data.Get<T>();
    }

    /// Nothing when `value` is the current Data; otherwise stores it, shows the cell's object if
    /// it is hidden and calls UpdateInternal().
    virtual void SetData(ItemData value);

  protected:
    /// Shows the current Data. The base has nothing to show and throws NotImplementedError.
    virtual void UpdateInternal();

  private:
    ItemData _data;
};

}  // namespace vinto::core::Utils::SimpleList
