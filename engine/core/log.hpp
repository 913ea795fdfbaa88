#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// Process-wide logging. Messages go to stderr unless a sink is installed; tests install a sink
/// to read what was logged. Main thread and GIF worker may both log: calls are serialised.
namespace log {

using Sink = std::function<void(LogLevel, std::string_view)>;

void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
void Write(LogLevel level, std::string_view message);

/// Replaces the sink and returns the previous one (an empty sink means stderr).
Sink SetSink(Sink sink);

/// Messages below this level are dropped; Info by default.
void SetMinimumLevel(LogLevel level);

}  // namespace log
}  // namespace engine
