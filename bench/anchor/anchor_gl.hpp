#pragma once

// The smallest SDL2 / OpenGL 3.3 set-up the anchors share: a window the size of the Xvfb
// screen, a core context, no vsync, and a shader compiled without ceremony. Nothing of the
// game's engine is used, so an anchor measures what a plain program pays.
#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>

namespace anchor {

struct GlWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    int width = 1280;
    int height = 720;

    /// `samples` > 0 asks for a multisampled window, the plain way to get MSAA.
    explicit GlWindow(int samples = 0, const char* title = "anchor") {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "anchor: %s\n", SDL_GetError());
            std::exit(1);
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        if (samples > 0) {
            SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
            SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        }
        window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                  height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
        context = window ? SDL_GL_CreateContext(window) : nullptr;
        if (!context) {
            std::fprintf(stderr, "anchor: %s\n", SDL_GetError());
            std::exit(1);
        }
        SDL_GL_SetSwapInterval(0);
        SDL_GL_GetDrawableSize(window, &width, &height);
    }
    ~GlWindow() {
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_Quit();
    }
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    void Present() const {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        SDL_GL_SwapWindow(window);
    }
};

inline GLuint Compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "anchor: shader: %s\n", log);
        std::exit(1);
    }
    return shader;
}

inline GLuint Link(const char* vertex, const char* fragment) {
    const GLuint program = glCreateProgram();
    glAttachShader(program, Compile(GL_VERTEX_SHADER, vertex));
    glAttachShader(program, Compile(GL_FRAGMENT_SHADER, fragment));
    glLinkProgram(program);
    return program;
}

}  // namespace anchor
