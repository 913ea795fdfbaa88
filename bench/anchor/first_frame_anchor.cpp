// The start-up anchor: a minimal SDL2 / OpenGL 3.3 program that opens its window, draws one
// frame (a clear and a triangle), shows it, waits for the GPU and exits. Its wall time from
// exec to exit is what any windowed program pays for its first frame on this machine.
#include "bench/anchor/anchor_gl.hpp"

int main() {
    anchor::GlWindow window(0, "first-frame anchor");
    const GLuint program = anchor::Link(
        "#version 330 core\n"
        "void main() { vec2 p[3] = vec2[](vec2(-1, -1), vec2(3, -1), vec2(-1, 3));\n"
        "  gl_Position = vec4(p[gl_VertexID] * 0.5, 0, 1); }\n",
        "#version 330 core\nout vec4 color; void main() { color = vec4(0.9, 0.6, 0.2, 1); }\n");
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glViewport(0, 0, window.width, window.height);
    glClearColor(0.55f, 0.75f, 0.95f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(program);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    window.Present();
    glFinish();
    return 0;
}
