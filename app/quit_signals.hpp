#pragma once

namespace hexfall {

/// Turns SIGINT and SIGTERM into a quit request that the frame loops read, so a run stopped
/// from outside (Ctrl+C, a service manager) leaves through the same exit as Esc and saves
/// what it holds. Call once, before the first window opens: SDL then keeps these handlers.
void InstallQuitSignals();
/// True once SIGINT or SIGTERM arrived.
[[nodiscard]] bool QuitSignalled();

}  // namespace hexfall
