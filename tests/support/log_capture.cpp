/*
 * Replaces the engine's log sink and minimum level while a capture lives, then restores both, so
 * nested captures must end in reverse order.
 */
#include "tests/support/log_capture.hpp"

namespace hexfall::test {

LogCapture::LogCapture() : _previousMinimum(engine::log::MinimumLevel()) {
    engine::log::SetMinimumLevel(engine::LogLevel::Debug);
    // The sink holds `this`, so the object must stay at one address.
    _previous = engine::log::SetSink([this](engine::LogLevel level, std::string_view text) {
        _lines.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    engine::log::SetSink(std::move(_previous));
    engine::log::SetMinimumLevel(_previousMinimum);
}

bool LogCapture::Contains(const std::string& fragment) const {
    // Each line is searched alone; a fragment cannot span two.
    for (const auto& line : _lines)
        if (line.text.find(fragment) != std::string::npos)
            return true;
    return false;
}

int LogCapture::Count(engine::LogLevel level) const {
    int n = 0;
    for (const auto& line : _lines)
        n += line.level == level;
    return n;
}

}  // namespace hexfall::test
