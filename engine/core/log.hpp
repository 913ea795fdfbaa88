#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// Debug is detail for whoever digs (every manager registered, every record saved): the console
/// shows it only with --verbose. Info is for the few milestones of a run.
enum class LogLevel { Debug, Info, Warning, Error };

/// Process-wide logging. Messages go to stderr unless a sink is installed; tests install a sink
/// to read what was logged. Main thread and GIF worker may both log: calls are serialised.
namespace log {

using Sink = std::function<void(LogLevel, std::string_view)>;

void Debug(std::string_view message);
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
void Write(LogLevel level, std::string_view message);

/// Replaces the sink and returns the previous one (an empty sink means stderr).
Sink SetSink(Sink sink);

/// Messages below this level are dropped, for the console and a sink alike; Info by default.
void SetMinimumLevel(LogLevel level);
[[nodiscard]] LogLevel MinimumLevel();

}  // namespace log
}  // namespace engine
