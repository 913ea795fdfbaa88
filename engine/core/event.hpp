#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

/// Handle of one subscription; 0 is never a valid handle.
using SubscriptionId = std::uint64_t;

/// A typed event: listeners are called in subscription order. Listeners may subscribe or
/// unsubscribe (themselves or others) while the event is being raised: a listener removed during
/// a raise is not called later in that raise, one added is called from the next raise on.
template <class... Args>
class Event {
  public:
    using Listener = std::function<void(Args...)>;

    SubscriptionId Subscribe(Listener listener) {
        const SubscriptionId id = ++_lastId;
        _listeners.push_back({id, std::move(listener)});
        return id;
    }

    /// Removes one subscription; unknown or already removed ids are ignored.
    void Unsubscribe(SubscriptionId id) {
        for (auto& entry : _listeners) {
            if (entry.id == id) {
                entry.id = 0;
                _dirty = true;
            }
        }
        Compact();
    }

    void RemoveAllListeners() {
        for (auto& entry : _listeners)
            entry.id = 0;
        _dirty = true;
        Compact();
    }

    [[nodiscard]] bool HasListeners() const {
        for (const auto& entry : _listeners)
            if (entry.id != 0)
                return true;
        return false;
    }

    void Invoke(Args... args) {
        ++_raising;
        const std::size_t count = _listeners.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (_listeners[i].id == 0)
                continue;
            // Copy: the listener may unsubscribe itself and the vector may then be compacted
            // by a nested raise that finishes first.
            Listener call = _listeners[i].listener;
            call(args...);
        }
        --_raising;
        Compact();
    }

    void operator()(Args... args) { Invoke(std::forward<Args>(args)...); }

  private:
    struct Entry {
        SubscriptionId id;
        Listener listener;
    };

    void Compact() {
        if (_raising > 0 || !_dirty)
            return;
        std::erase_if(_listeners, [](const Entry& e) { return e.id == 0; });
        _dirty = false;
    }

    std::vector<Entry> _listeners;
    SubscriptionId _lastId = 0;
    int _raising = 0;
    bool _dirty = false;
};

}  // namespace engine
