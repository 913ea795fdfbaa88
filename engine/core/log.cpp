/*
 * Sends messages through Write, which drops those below the minimum level and passes the rest to
 * the installed sink, or to stderr with a prefix. The level-named helpers only fix the first
 * argument. One mutex guards the sink and the level, which the setters change.
 */
#include "engine/core/log.hpp"

#include <cstdio>
#include <mutex>

namespace engine::log {
namespace {

struct State {
    std::mutex mutex;
    Sink sink;
    LogLevel minimum = LogLevel::Info;
};

State& GetState() {
    // Built on first use, so logging from another file's static initialiser finds it ready.
    static State state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
        case LogLevel::Info:
            return "";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
    }
    return "";
}

}  // namespace

void Write(LogLevel level, std::string_view message) {
    State& state = GetState();
    Sink sink;
    {
        std::lock_guard lock(state.mutex);
        if (level < state.minimum)
            return;
        // Copied under the lock but called after its release, so a sink that itself logs or calls
        // SetSink does not deadlock on this non-recursive mutex.
        sink = state.sink;
    }
    if (sink) {
        sink(level, message);
        return;
    }
    // The explicit length is needed because a string_view need not end in a null.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()),
                 message.data());
}

void Debug(std::string_view message) {
    Write(LogLevel::Debug, message);
}
void Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

Sink SetSink(Sink sink) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    Sink previous = std::move(state.sink);
    state.sink = std::move(sink);
    return previous;
}

void SetMinimumLevel(LogLevel level) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    state.minimum = level;
}

LogLevel MinimumLevel() {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    return state.minimum;
}

}  // namespace engine::log
