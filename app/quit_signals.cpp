/*
 * Records SIGINT or SIGTERM in a flag that the frame loops poll.
 */
#include "app/quit_signals.hpp"

#include <csignal>

namespace hexfall {
namespace {

// The standard lets a signal handler write this type, so the handler does nothing else.
volatile std::sig_atomic_t gQuitSignalled = 0;

void OnQuitSignal(int) {
    gQuitSignalled = 1;
}

}  // namespace

void InstallQuitSignals() {
    std::signal(SIGINT, OnQuitSignal);
    std::signal(SIGTERM, OnQuitSignal);
}

bool QuitSignalled() {
    return gQuitSignalled != 0;
}

}  // namespace hexfall
