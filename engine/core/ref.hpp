#pragma once

#include <memory>

namespace engine {

/// Base of everything a Ref can point at (objects and components). Its token dies with it.
class Lifetime {
  public:
    Lifetime() : _token(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    virtual ~Lifetime() = default;

    [[nodiscard]] std::weak_ptr<char> Token() const { return _token; }

  private:
    std::shared_ptr<char> _token;
};

/// A non-owning reference to an object or component that reports absence once its target has
/// been destroyed, instead of dangling. Copying one never allocates.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _target(target) {
        if (target)
            _token = static_cast<const Lifetime*>(target)->Token();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    /// The target, or nullptr once it is destroyed (or if it never was set).
    [[nodiscard]] T* Get() const { return _token.expired() ? nullptr : _target; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

  private:
    T* _target = nullptr;
    std::weak_ptr<char> _token;
};

}  // namespace engine
