/*
 * Remembers the wanted cursor shape and passes it to the backend while one is alive, so a backend
 * installed late still shows it.
 */
#include "engine/core/cursor.hpp"

#include <utility>

namespace engine {

void Cursor::SetCursor(const CursorShape& shape) {
    if (shape == _current)
        return;
    _current = shape;
    if (auto backend = _backend.lock())
        backend->Show(_current);
}

void Cursor::SetBackend(std::weak_ptr<CursorBackend> backend) {
    _backend = std::move(backend);
    if (auto installed = _backend.lock())
        installed->Show(_current);
}

}  // namespace engine
