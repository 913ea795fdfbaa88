#pragma once

#include <string>
#include <vector>

#include "engine/core/log.hpp"

namespace hexfall::test {

/// Collects every log line while alive, the debug ones included (and keeps them off stderr).
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        engine::LogLevel level;
        std::string text;
    };
    [[nodiscard]] const std::vector<Line>& Lines() const { return _lines; }
    [[nodiscard]] bool Contains(const std::string& fragment) const;
    [[nodiscard]] int Count(engine::LogLevel level) const;

  private:
    std::vector<Line> _lines;
    engine::log::Sink _previous;
    engine::LogLevel _previousMinimum;
};

}  // namespace hexfall::test
