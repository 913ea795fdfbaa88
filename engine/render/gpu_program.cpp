/*
 * Compiles and links shader programs, caches their uniform locations, and frees render targets. A
 * Program is the sole owner of its GL name: moving hands the name over, and a failed build throws
 * with the driver's log. Use has to come before Set, since glUniform calls act on the current
 * program. FullScreenProgram and DrawFullScreenTriangle work as a pair: the first builds a program
 * around the shared resolve vertex shader, the second draws with whichever program is in use.
 */
#include <stdexcept>
#include <string>

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/gl_shaders.hpp"
#include "engine/render/gpu_state.hpp"

namespace engine::render::gpu {
namespace {

GLuint Compile(GLenum kind, std::string_view source, std::string_view name) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.data();
    // A string_view need not end in a null character, so the length is passed along.
    const GLint length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error("shader " + std::string(name) + ": " + log);
    }
    return shader;
}

}  // namespace

Program::Program(std::string_view vertex, std::string_view fragment, std::string_view name) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, name);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, name);
    _id = glCreateProgram();
    glAttachShader(_id, vs);
    glAttachShader(_id, fs);
    glLinkProgram(_id);
    // Attached shaders are just marked for deletion here and go with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(_id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(_id, sizeof log, nullptr, log);
        // The destructor does not run for an object whose constructor throws, so the program is
        // deleted here.
        glDeleteProgram(_id);
        _id = 0;
        throw std::runtime_error("program " + std::string(name) + ": " + log);
    }
}

Program::~Program() {
    if (_id)
        glDeleteProgram(_id);
}

Program::Program(Program&& other) noexcept : _id(other._id), _uniforms(std::move(other._uniforms)) {
    other._id = 0;
}

Program& Program::operator=(Program&& other) noexcept {
    if (this != &other) {
        if (_id)
            glDeleteProgram(_id);
        _id = other._id;
        // Locations belong to the linked program, so the cache moves with its name.
        _uniforms = std::move(other._uniforms);
        other._id = 0;
    }
    return *this;
}

void Program::Use() const {
    glUseProgram(_id);
}

int Program::Uniform(const char* name) {
    // Names are string literals, so the view stays valid as a key.
    auto it = _uniforms.find(name);
    // A name the program lacks is cached as -1, which glUniform calls silently ignore.
    if (it == _uniforms.end())
        it = _uniforms.emplace(name, glGetUniformLocation(_id, name)).first;
    return it->second;
}

void Program::Set(const char* name, int value) {
    glUniform1i(Uniform(name), value);
}
void Program::Set(const char* name, float value) {
    glUniform1f(Uniform(name), value);
}
void Program::Set(const char* name, Vec2 value) {
    glUniform2fv(Uniform(name), 1, glm::value_ptr(value));
}
void Program::Set(const char* name, Vec3 value) {
    glUniform3fv(Uniform(name), 1, glm::value_ptr(value));
}
void Program::Set(const char* name, Vec4 value) {
    glUniform4fv(Uniform(name), 1, glm::value_ptr(value));
}
void Program::Set(const char* name, const Mat4& value) {
    glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, glm::value_ptr(value));
}

void RenderTarget::Release() {
    if (fbo)
        glDeleteFramebuffers(1, &fbo);
    if (color)
        glDeleteTextures(1, &color);
    // `depth` holds either kind of GL name, and depthTexture says which delete call fits.
    if (depth) {
        if (depthTexture)
            glDeleteTextures(1, &depth);
        else
            glDeleteRenderbuffers(1, &depth);
    }
    *this = RenderTarget{};
}

std::unique_ptr<Program> FullScreenProgram(std::string_view fragment, int samples,
                                           std::string_view name) {
    // The fragment source follows the number directly, so it has to start with a line break; for 4
    // samples the text begins with the version line and `#define SAMPLES 4`.
    const std::string source =
        "#version 330 core\n#define SAMPLES " + std::to_string(samples) + std::string(fragment);
    return std::make_unique<Program>(shaders::kResolveVertex, source, name);
}

void DrawFullScreenTriangle(std::uint32_t fbo, int width, int height, std::uint32_t vao,
                            bool onePixel) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    if (onePixel) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 1, 1);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glBindVertexArray(vao);
    // The vertex array is shared, and arrays left enabled by other passes would be fetched for
    // these three vertices.
    for (GLuint loc = 0; loc < 8; ++loc)
        glDisableVertexAttribArray(loc);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace engine::render::gpu
