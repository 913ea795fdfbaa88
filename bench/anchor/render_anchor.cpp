// The rendering anchor: the benchmark arena drawn the plain way, to set the game's renderer
// against. 7 floors of 217 hexagonal tiles (1,519) in one instanced draw, every tile every
// frame (no culling); 21 characters as a sphere body and a box visor, instanced too; a water
// plane; a camera following the first character as --bench-render's does. MSAA, when asked,
// is a multisampled window. It lights as the game's surfaces do (hemisphere ambient, diffuse,
// a rim and a specular highlight, eased fog), so that the figures compare drawing, not a
// richer look against a plainer one. Prints median, p99 and maximum frame times like
// --bench-render.
//   anchor_render [--msaa N] [--frames N]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "bench/anchor/anchor_gl.hpp"

namespace {

constexpr int kFloors = 7;
constexpr int kFloorRadius = 8;
constexpr float kFloorGap = 10.0f;
// Half the distance between neighbouring tile centres, which is therefore 1.732. A tile with
// corner radius 0.83 is about 1.438 across its flat sides, leaving a gap of about 0.29.
constexpr float kHexSpacing = 0.866f;
constexpr float kTileRadius = 0.83f;
constexpr float kTileHeight = 0.5f;
constexpr int kCharacters = 21;
constexpr float kPi = 3.14159265f;

// Turns the mesh about the y axis by the yaw, then shifts it; local +z ends up at (sin yaw, 0, cos
// yaw). Normals get the same turn, which is enough only while instances carry no non-uniform
// scale.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aPlace;  // xyz offset, w yaw
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec3 vColor;
out vec3 vWorld;
void main() {
    float c = cos(aPlace.w), s = sin(aPlace.w);
    vec3 p = vec3(c * aPosition.x + s * aPosition.z, aPosition.y, -s * aPosition.x + c * aPosition.z);
    vec3 world = p + aPlace.xyz;
    vNormal = vec3(c * aNormal.x + s * aNormal.z, aNormal.y, -s * aNormal.x + c * aNormal.z);
    vColor = aColor.rgb;
    vWorld = world;
    gl_Position = uViewProjection * vec4(world, 1.0);
})";

// Lights in world space, so uEye must be the eye the view matrix was built from. Fog starts at 25
// units and is complete at 110; halfway, at 67.5, the easing gives 0.5. Its colour equals the
// clear colour in main, so far tiles fade into the background: change both together.
const char* kFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vColor;
in vec3 vWorld;
uniform vec3 uEye;
out vec4 color;
void main() {
    vec3 n = normalize(vNormal);
    vec3 light = normalize(vec3(0.35, 0.8, 0.45));
    float diffuse = max(dot(n, light), 0.0);
    vec3 ambient = mix(vec3(0.3), vec3(0.5, 0.55, 0.65), n.y * 0.5 + 0.5);
    vec3 toEye = uEye - vWorld;
    float distance = length(toEye);
    vec3 v = toEye / distance;
    float r = 1.0 - max(dot(n, v), 0.0);
    float s = max(dot(n, normalize(light + v)), 0.0);
    vec3 lit = vColor * (ambient + diffuse) + vec3(pow(r, 4.0) * 0.25 + pow(s, 48.0) * 0.12);
    float fog = clamp((distance - 25.0) / 85.0, 0.0, 1.0);
    color = vec4(mix(lit, vec3(0.55, 0.75, 0.95), fog * fog * (3.0 - 2.0 * fog)), 1.0);
})";

// Uploaded byte for byte: the attribute pointers in Batch count on two packed vec3s, the normal 12
// bytes in.
struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
};

struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<unsigned> indices;
    // Gives each face its own four vertices, which keeps edges hard, and splits it along the
    // diagonal a-c. Corners must run counter-clockwise seen from outside, since main culls back
    // faces.
    void Quad(Vertex a, Vertex b, Vertex c, Vertex d) {
        const auto base = static_cast<unsigned>(vertices.size());
        vertices.insert(vertices.end(), {a, b, c, d});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
};

/// A flat-shaded prism: its own vertices per face, as a plain exporter writes one.
Mesh HexPrism() {
    Mesh m;
    const float h = kTileHeight / 2;
    // Corner 0 points along +z, so flat sides face +x and -x, towards the neighbours in a row.
    // Corner 6 falls back on corner 0 and closes the ring of sides.
    auto corner = [](int i) {
        const float a = kPi / 3 * static_cast<float>(i);
        return glm::vec2{std::sin(a), std::cos(a)} * kTileRadius;
    };
    for (int side = 0; side < 6; ++side) {
        const glm::vec2 a = corner(side), b = corner(side + 1);
        // The middle of an edge lies straight out from the axis, so its direction is the face
        // normal: corners at 0 and 60 degrees give 30.
        const glm::vec2 mid = glm::normalize((a + b) * 0.5f);
        const glm::vec3 n{mid.x, 0, mid.y};
        m.Quad({{a.x, -h, a.y}, n}, {{b.x, -h, b.y}, n}, {{b.x, h, b.y}, n}, {{a.x, h, a.y}, n});
    }
    for (const float y : {h, -h}) {
        const auto base = static_cast<unsigned>(m.vertices.size());
        const glm::vec3 n{0, y > 0 ? 1.0f : -1.0f, 0};
        for (int i = 0; i < 6; ++i)
            m.vertices.push_back({{corner(i).x, y, corner(i).y}, n});
        for (unsigned i = 1; i < 5; ++i)
            if (y > 0)
                m.indices.insert(m.indices.end(), {base, base + i + 1, base + i});
            else
                m.indices.insert(m.indices.end(), {base, base + i, base + i + 1});
    }
    return m;
}

// Builds rows of vertices from the top pole to the bottom one. Each row repeats its first point at
// the seam, so 24 segments and 12 rings make 25 * 13 = 325 vertices.
Mesh Sphere(float radius, int segments, int rings) {
    Mesh m;
    for (int r = 0; r <= rings; ++r)
        for (int s = 0; s <= segments; ++s) {
            const float theta = kPi * static_cast<float>(r) / static_cast<float>(rings);
            const float phi = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const glm::vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta),
                              std::sin(theta) * std::sin(phi)};
            // Raises the centre above the mesh's origin, so an instance is placed by the point
            // under it: with radius 0.42 the body spans 0.51 to 1.35.
            m.vertices.push_back({n * radius + glm::vec3{0, 0.93f, 0}, n});
        }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // The same column in two neighbouring rows, hence the stride of segments + 1. At the
            // poles one triangle of each pair collapses and draws nothing.
            const auto a = static_cast<unsigned>(r * (segments + 1) + s);
            const auto b = a + static_cast<unsigned>(segments + 1);
            m.indices.insert(m.indices.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    return m;
}

Mesh Box(glm::vec3 size, glm::vec3 at) {
    Mesh m;
    const glm::vec3 e = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (const float sign : {1.0f, -1.0f}) {
            glm::vec3 n{0}, u{0}, v{0};
            n[axis] = sign;
            u[(axis + 1) % 3] = 1;
            v[(axis + 2) % 3] = 1;
            // Taken in cyclic order, u x v points along the positive axis. Swapping them reverses
            // that for a negative face, so its corners still run counter-clockwise from outside.
            if (sign < 0)
                std::swap(u, v);
            const glm::vec3 c = at + n * e;
            m.Quad({c + (-u - v) * e, n}, {c + (u - v) * e, n}, {c + (u + v) * e, n},
                   {c + (-u + v) * e, n});
        }
    return m;
}

struct Instance {
    glm::vec4 place;
    glm::vec4 color;
};

/// A mesh on the GPU with its own instance buffer: one draw for all its instances.
struct Batch {
    GLuint vao = 0, vbo = 0, ibo = 0, instances = 0;
    GLsizei indexCount = 0;
    std::vector<Instance> data;

    // Needs a current GL context. The mesh is uploaded once; the instance buffer gets only its
    // layout here and its contents in Draw.
    explicit Batch(const Mesh& mesh) {
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &vbo);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)),
                     mesh.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(sizeof(glm::vec3)));
        glGenBuffers(1, &ibo);
        // The vertex array remembers this binding, so it must be bound by now, and Draw need not
        // bind the indices again.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(unsigned)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        indexCount = static_cast<GLsizei>(mesh.indices.size());
        glGenBuffers(1, &instances);
        glBindBuffer(GL_ARRAY_BUFFER, instances);
        for (GLuint loc = 2; loc < 4; ++loc) {
            glEnableVertexAttribArray(loc);
            glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<const void*>((loc - 2) * sizeof(glm::vec4)));
            // Advances once per instance instead of once per vertex, so a whole tile reads one
            // place and one colour.
            glVertexAttribDivisor(loc, 1);
        }
    }

    void Draw() const {
        glBindVertexArray(vao);
        // The vertex array does not restore this binding, and without it the upload would go to
        // whichever buffer was bound last. The attributes refer to the buffer itself, so new
        // storage needs no new pointers.
        glBindBuffer(GL_ARRAY_BUFFER, instances);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(Instance)),
                     data.data(), GL_STREAM_DRAW);
        glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(data.size()));
    }
};

// Sorts its own copy and picks the nearest rank without interpolating: for 600 values the median
// is index 300, p99 is 593 and the maximum 599.
double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
    int samples = 0;
    int frames = 600;
    // Reads flags in pairs, so a last flag without a value is ignored, as is a pair with an
    // unknown name.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--msaa") == 0)
            samples = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--frames") == 0)
            frames = std::atoi(argv[i + 1]);
    }
    anchor::GlWindow window(samples, "render anchor");
    const GLuint program = anchor::Link(kVertex, kFragment);
    const GLint viewProjection = glGetUniformLocation(program, "uViewProjection");
    const GLint eyeUniform = glGetUniformLocation(program, "uEye");

    const glm::vec4 palette[5] = {{0.98f, 0.82f, 0.25f, 1},
                                  {0.62f, 0.42f, 0.86f, 1},
                                  {0.3f, 0.58f, 0.95f, 1},
                                  {0.38f, 0.8f, 0.42f, 1},
                                  {0.93f, 0.36f, 0.33f, 1}};
    Batch tiles(HexPrism());
    for (int f = 0; f < kFloors; ++f)
        for (int q = -kFloorRadius; q <= kFloorRadius; ++q)
            for (int r = std::max(-kFloorRadius, -q - kFloorRadius);
                 r <= std::min(kFloorRadius, -q + kFloorRadius); ++r) {
                // A step in q moves 1.732 along x; a step in r moves 0.866 along x and 1.5 along
                // z, again 1.732 in length.
                const glm::vec3 p{kHexSpacing * static_cast<float>(2 * q + r),
                                  kFloorGap * static_cast<float>(f + 1),
                                  kHexSpacing * 1.7320508f * static_cast<float>(r)};
                const float shade = 0.85f + 0.075f * static_cast<float>((q * 7 + r * 13 + 99) % 3);
                tiles.data.push_back({glm::vec4{p, 0}, palette[f % 5] * shade});
            }
    Batch bodies(Sphere(0.42f, 24, 12));
    // The visor's centre lies about 0.45 from the body's, just beyond the 0.42 radius, so it
    // stands out on the +z side.
    Batch visors(Box({0.62f, 0.22f, 0.2f}, {0, 1.22f, 0.34f}));
    Batch water(Box({600, 0.01f, 600}, {0, 0, 0}));
    water.data.push_back({glm::vec4{0, 0, 0, 0}, glm::vec4{0.1f, 0.35f, 0.55f, 1}});

    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glViewport(0, 0, window.width, window.height);
    const glm::mat4 projection = glm::perspective(
        glm::radians(55.0f), static_cast<float>(window.width) / static_cast<float>(window.height),
        0.3f, 1000.0f);

    using Clock = std::chrono::steady_clock;
    std::vector<double> frameMs;
    // Drawn but not timed, to keep first-use costs out of the figures; they come on top of the
    // frames asked for.
    constexpr int kWarmUp = 30;
    for (int frame = 0; frame < kWarmUp + frames; ++frame) {
        // Nothing waits for the GPU to finish, so its work counts only as far as the driver holds
        // up the calls or the swap.
        const auto start = Clock::now();
        // Motion follows the frame number, not the clock, so a slow run draws the same scenes as a
        // fast one.
        const float t = static_cast<float>(frame) / 60.0f;
        bodies.data.clear();
        visors.data.clear();
        glm::vec3 followed{0};
        for (int i = 0; i < kCharacters; ++i) {
            const float speed =
                (i % 2 == 0 ? 1.0f : -1.0f) * (0.5f + 0.05f * static_cast<float>(i % 4));
            // The starting angles go three times round the circle, so characters 0, 7 and 14 begin
            // at the same angle, on different radii.
            const float angle = static_cast<float>(i) * 2 * kPi / kCharacters * 3 + speed * t;
            const float radius = 2.5f + static_cast<float>(i % 5) * 2.3f;
            // The upper face of a tile on one of the top three floors: 70.25, 60.25 or 50.25.
            const float height =
                kFloorGap * static_cast<float>(kFloors - i % 3) + kTileHeight * 0.5f;
            const glm::vec3 p{std::cos(angle) * radius, height, std::sin(angle) * radius};
            if (i == 0)
                followed = p;
            const glm::vec4 place{p, angle};
            bodies.data.push_back({place, palette[i % 5]});
            visors.data.push_back({place, glm::vec4{0.16f, 0.18f, 0.24f, 1}});
        }
        // The offset is fixed in world axes, so the camera moves with character 0 but does not
        // turn with it.
        const glm::vec3 eye = followed + glm::vec3{0, 7, -9};
        const glm::mat4 view = glm::lookAt(eye, followed + glm::vec3{0, 0.5f, 0}, {0, 1, 0});
        glClearColor(0.55f, 0.75f, 0.95f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Must precede the uniform calls, which write to the program in use.
        glUseProgram(program);
        glUniformMatrix4fv(viewProjection, 1, GL_FALSE, glm::value_ptr(projection * view));
        glUniform3fv(eyeUniform, 1, glm::value_ptr(eye));
        tiles.Draw();
        bodies.Draw();
        visors.Draw();
        water.Draw();
        window.Present();
        if (frame >= kWarmUp)
            frameMs.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    GLint drawnSamples = 0;  // what the window really has, not what was asked
    glGetIntegerv(GL_SAMPLES, &drawnSamples);
    std::printf("anchor-render: %d frames at %dx%d, msaa %d\n", frames, window.width, window.height,
                drawnSamples);
    std::printf("frame time ms: median %.2f  p99 %.2f  max %.2f\n", Percentile(frameMs, 0.5),
                Percentile(frameMs, 0.99), Percentile(frameMs, 1.0));
    return 0;
}
