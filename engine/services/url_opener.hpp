#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/subsystem.hpp"

namespace engine {
class Engine;
}

namespace engine::services {

/// Opens addresses with the system's handler (xdg-open, started directly, without a shell).
/// Only http, https and the two store schemes ("market", "appmarket") are opened, and only
/// addresses without blanks or control characters; anything else is refused and logged.
/// Headless runs open nothing (they only log). The latest HISTORY accepted addresses are kept.
/// Main thread only.
class UrlOpener : public Subsystem {
  public:
    static constexpr std::size_t HISTORY = 32;

    explicit UrlOpener(Engine& engine) : _engine(engine) {}
    ~UrlOpener() override;
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    /// True when the address was accepted.
    bool Open(const std::string& url);
    [[nodiscard]] static bool IsAllowed(std::string_view url);
    [[nodiscard]] const std::deque<std::string>& Opened() const { return _opened; }

    /// Reaps finished handler processes.
    void EndFrame() override;

  private:
    Engine& _engine;
    std::deque<std::string> _opened;
    std::vector<int> _children;
};

}  // namespace engine::services
