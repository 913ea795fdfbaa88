#pragma once

#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/random.hpp"

namespace vinto::core::Utils {

/// A lazily produced sequence: nothing runs until it is iterated, and each iteration restarts
/// from the beginning by calling the producer again.
template <class T>
class LazySequence {
  public:
    using Producer = std::function<void(const std::function<void(const T&)>&)>;
    explicit LazySequence(Producer producer) : _producer(std::move(producer)) {}

    /// Calls `sink` for each element in order.
    void ForEach(const std::function<void(const T&)>& sink) const { _producer(sink); }
    [[nodiscard]] std::vector<T> ToList() const {
        std::vector<T> out;
        ForEach([&](const T& v) { out.push_back(v); });
        return out;
    }

  private:
    Producer _producer;
};

/// Sequence helpers.
class EnumerableExtensions {
  public:
    /// A lazy shuffle drawn from `rng`: on enumeration the source is copied (never changed) and
    /// for i = 0..n-1 the element at a uniform j in [i, n) is yielded and replaced by element i.
    /// A missing source or rng fails at the call with an argument error naming it.
    template <class T, class Rng>
    static LazySequence<T> Shuffle(const std::vector<T>* source, Rng* rng) {
        if (!source)
            throw std::invalid_argument("source");
        if (!rng)
            throw std::invalid_argument("rng");
        return LazySequence<T>([source, rng](const std::function<void(const T&)>& sink) {
            std::vector<T> buffer(*source);
            const int n = static_cast<int>(buffer.size());
            for (int i = 0; i < n; ++i) {
                const int j = Draw(*rng, i, n);
                sink(buffer[j]);
                buffer[j] = buffer[i];
            }
        });
    }

    /// The same with a generator seeded from the clock; the sequence owns its generator.
    template <class T>
    static LazySequence<T> Shuffle(const std::vector<T>* source) {
        if (!source)
            throw std::invalid_argument("source");
        auto rng = std::make_shared<std::mt19937>(std::random_device{}());
        return LazySequence<T>([source, rng](const std::function<void(const T&)>& sink) {
            Shuffle(source, rng.get()).ForEach(sink);
        });
    }

  private:
    static int Draw(engine::Random& rng, int min, int max) { return rng.Range(min, max); }
    template <class Urbg>
    static int Draw(Urbg& rng, int min, int max) {
        return std::uniform_int_distribution<int>(min, max - 1)(rng);
    }
};

}  // namespace vinto::core::Utils
