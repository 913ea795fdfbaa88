/*
 * Opens an SDL window with an OpenGL 3.3 core context in one constructor, and closes them in
 * reverse. The order is fixed: video starts, the caller's hook runs, attributes are set, then
 * window, context and version check follow. A failure after video has started throws with _impl
 * already built, so its destructor frees whatever was opened up to then.
 */
#include "engine/render/system_window.hpp"

#include <stdexcept>

#include <SDL.h>
#include <epoxy/gl.h>

namespace engine::render {
namespace {

/// SDL's video subsystem, started once per window and stopped with it.
struct VideoInit {
    VideoInit() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            throw std::runtime_error(std::string("cannot start video: ") + SDL_GetError());
    }
    ~VideoInit() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
    VideoInit(const VideoInit&) = delete;
    VideoInit& operator=(const VideoInit&) = delete;
};

}  // namespace

struct SystemWindow::Impl {
    // Declared first, so it is destroyed last: the body of ~Impl deletes the context and the
    // window while video still runs.
    VideoInit video;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

    ~Impl() {
        if (context)
            SDL_GL_DeleteContext(context);
        if (window)
            SDL_DestroyWindow(window);
    }
};

SystemWindow::SystemWindow(const WindowSettings& settings,
                           const std::function<void()>& videoStarted)
    : _settings(settings), _impl(std::make_unique<Impl>()) {
    if (videoStarted)
        videoStarted();
    // SDL reads these attributes when the window and context are created, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (settings.fullScreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    _impl->window =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         settings.width, settings.height, flags);
    if (!_impl->window)
        throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    _impl->context = SDL_GL_CreateContext(_impl->window);
    if (!_impl->context)
        throw std::runtime_error(std::string("cannot create an OpenGL 3.3 context: ") +
                                 SDL_GetError());
    SDL_GL_MakeCurrent(_impl->window, _impl->context);
    // libepoxy gives the version as major × 10 + minor, so 3.3 reads as 33; it asks the context
    // made current just above.
    if (epoxy_gl_version() < 33)
        throw std::runtime_error("OpenGL 3.3 is not available");
}

SystemWindow::~SystemWindow() = default;

SDL_Window* SystemWindow::Handle() const {
    return _impl->window;
}

}  // namespace engine::render
