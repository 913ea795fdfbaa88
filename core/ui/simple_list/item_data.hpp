#pragma once

#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace vinto::core::Utils::SimpleList {

/// What one cell shows: any value, or none. It shares ownership of what holds the value (for a
/// list's cell, the list's whole collection), so the value stays valid for as long as the cell
/// keeps it, even after the list has moved on to another collection. Equality is identity: two
/// ItemData are equal when they refer to the same object of the same type.
class ItemData {
  public:
    ItemData() = default;
    /// A value that lives on its own.
    template <class T>
    explicit ItemData(std::shared_ptr<const T> value)
        : _value(value), _type(value ? &typeid(std::remove_cv_t<T>) : nullptr) {}
    /// `value` lives inside whatever `owner` keeps alive.
    template <class T>
    ItemData(std::shared_ptr<const void> owner, const T* value)
        : _value(std::move(owner), value), _type(value ? &typeid(std::remove_cv_t<T>) : nullptr) {}

    /// The value when it is a T, else nullptr.
    template <class T>
    [[nodiscard]] const T* Get() const {
        return _type && *_type == typeid(T) ? static_cast<const T*>(_value.get()) : nullptr;
    }
    [[nodiscard]] bool HasValue() const { return _value.get() != nullptr; }
    explicit operator bool() const { return HasValue(); }
    bool operator==(const ItemData& other) const {
        return _value.get() == other._value.get() &&
               (_type == other._type || (_type && other._type && *_type == *other._type));
    }

  private:
    std::shared_ptr<const void> _value;
    const std::type_info* _type = nullptr;
};

/// A list's collection with its elements as ItemData, in order. Elements that are pointers
/// (plain or shared) stand for the objects they point at, so a list of catalogue records gives
/// each cell the record itself; other elements are the values inside the collection.
class ListData {
  public:
    ListData() = default;
    template <class T>
    explicit ListData(std::shared_ptr<const std::vector<T>> collection)
        : _collection(collection), _type(&typeid(std::vector<T>)) {
        if (!collection)
            return;
        _items.reserve(collection->size());
        for (const T& element : *collection)
            _items.push_back(Element(collection, element));
    }

    [[nodiscard]] const void* Identity() const { return _collection.get(); }
    [[nodiscard]] const std::vector<ItemData>& Items() const { return _items; }
    /// The collection when it holds T elements, else nullptr.
    template <class T>
    [[nodiscard]] std::shared_ptr<const std::vector<T>> As() const {
        if (!_type || *_type != typeid(std::vector<T>))
            return nullptr;
        return std::static_pointer_cast<const std::vector<T>>(_collection);
    }

  private:
    template <class T>
    static ItemData Element(const std::shared_ptr<const void>& /*owner*/,
                            const std::shared_ptr<T>& element) {
        return ItemData(std::shared_ptr<const T>(element));
    }
    template <class T>
    static ItemData Element(const std::shared_ptr<const void>& owner, T* const& element) {
        return ItemData(owner, static_cast<const T*>(element));
    }
    template <class T>
    static ItemData Element(const std::shared_ptr<const void>& owner, const T& element) {
        return ItemData(owner, &element);
    }

    std::shared_ptr<const void> _collection;
    const std::type_info* _type = nullptr;
    std::vector<ItemData> _items;
};

}  // namespace vinto::core::Utils::SimpleList
