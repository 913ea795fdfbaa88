/*
 * Holds the GLSL programs of the renderer as string constants: instanced meshes, water, point
 * particles, glyphs, sky, UI rectangles, the multisample resolve and the capture scaling. In each
 * vertex and fragment pair data passes through `out` and `in` variables of equal name, type and
 * `flat` qualifier, so both sides must change together. Mesh and water fragments share the fog
 * text and apply it last, to the lit colour. Sources that do not begin with "#version" need it put
 * in front, with their macros defined, before they compile. The sky, resolve and UI vertices
 * derive their corners from gl_VertexID instead of reading a position attribute.
 */
#include "engine/render/gl_shaders.hpp"

namespace engine::render::shaders {

// Shared fog: linear in the distance from the eye; uFog.y <= uFog.x turns it off.
#define HEXFALL_FOG                                                             \
    "uniform vec3 uFogColor;\n"                                                 \
    "uniform vec2 uFog;\n"                                                      \
    "vec3 applyFog(vec3 color, float distance) {\n"                             \
    "    if (uFog.y <= uFog.x) return color;\n"                                 \
    "    float f = clamp((distance - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);\n" \
    "    return mix(color, uFogColor, f * f * (3.0 - 2.0 * f));\n"              \
    "}\n"

// The mesh program is compiled once per `MeshShading` it draws with (FLAT_SHADING,
// TEXEL_PER_VERTEX and UNLIT are defined to 0 or 1 before this text): a software rasteriser
// runs both sides of every branch for every fragment, so switches on uniforms would make the
// palette tiles pay for a texture fetch and a smooth normal they never use.
const std::string_view kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iUvTransform;
uniform mat4 uViewProjection;
uniform sampler2D uTexture;
out vec3 vWorld;
#if !FLAT_SHADING && !UNLIT
out vec3 vNormal;
#endif
#if !TEXEL_PER_VERTEX
out vec2 vUv;
#endif
out vec4 vColor;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
#if !FLAT_SHADING && !UNLIT
    vNormal = mat3(model) * aNormal;
#endif
    vec2 uv = aUv * iUvTransform.xy + iUvTransform.zw;
#if TEXEL_PER_VERTEX
    // One coordinate for the whole instance (the palette tiles): one texel for all its
    // fragments, fetched here for a dozen vertices instead of for every fragment.
    vColor = textureLod(uTexture, uv, 0.0) * iColor;
#else
    vUv = uv;
    vColor = iColor;
#endif
    gl_Position = uViewProjection * world;
}
)";

// Both mesh stages need the same FLAT_SHADING, TEXEL_PER_VERTEX and UNLIT values: they decide
// which of vNormal and vUv exist, and an input the vertex stage does not write breaks the link.
// Flat shading takes the face normal from screen derivatives of vWorld, so shared vertices still
// give hard edges. Ambient runs from ground (n.y = -1) to sky (n.y = 1), half of each on a
// vertical wall. The fog weight is eased: with uFog = (10, 30) and distance 15, f is 0.25 and the
// weight about 0.16.
const std::string_view kMeshFragment = HEXFALL_FOG R"(
uniform sampler2D uTexture;
uniform vec3 uEye;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
in vec3 vWorld;
#if !FLAT_SHADING && !UNLIT
in vec3 vNormal;
#endif
#if !TEXEL_PER_VERTEX
in vec2 vUv;
#endif
in vec4 vColor;
out vec4 fragColor;
void main() {
#if TEXEL_PER_VERTEX
    vec4 albedo = vColor;
#else
    vec4 albedo = texture(uTexture, vUv) * vColor;
#endif
    vec3 toEye = uEye - vWorld;
#if UNLIT
    fragColor = vec4(applyFog(albedo.rgb, length(toEye)), albedo.a);
#else
#if FLAT_SHADING
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
#else
    vec3 n = normalize(vNormal);
#endif
    // Whatever the handedness of the derivatives, a visible face looks at the eye.
    if (dot(n, toEye) < 0.0) n = -n;
    vec3 l = -uLightDirection;
    float diffuse = max(dot(n, l), 0.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 v = normalize(toEye);
    // Powers by squaring: the same curves as pow(x, 4) and pow(x, 48) for a few multiplies,
    // where a software rasteriser pays a log and an exp for each pow.
    float r1 = 1.0 - max(dot(n, v), 0.0);
    float r2 = r1 * r1;
    float rim = r2 * r2 * 0.25;
    vec3 h = normalize(l + v);
    float s1 = max(dot(n, h), 0.0);
    float s4 = (s1 * s1) * (s1 * s1);
    float s16 = (s4 * s4) * (s4 * s4);
    float specular = s16 * s16 * s16 * 0.12;
    vec3 color = albedo.rgb * (ambient + uLightColor * diffuse) + (rim + specular) * uLightColor;
    fragColor = vec4(applyFog(color, length(toEye)), albedo.a);
#endif
}
)";

// The plane is only placed here, never displaced: waves exist solely as a tilted normal in the
// fragment stage, so the silhouette stays flat whatever the wave settings. That stage reads its
// wave coordinates from vWorld.xz, which keeps the pattern fixed in world space when uModel moves
// or scales the mesh.
const std::string_view kWaterVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
out vec3 vWorld;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    gl_Position = uViewProjection * world;
}
)";

// The version line must stay ahead of the fog text, since GLSL allows only comments and white
// space before it. Each slope() is the gradient of amp × sin(phase); the four are summed and
// turned into the normal (-s.x, 1, -s.y). The gradient is taken in scaled coordinates, so
// uWaveScale changes the spacing of the waves but not their steepness, at most 0.08 for the first.
// With uDetail other than 1 the normal points straight up and there is no sparkle. Looking
// straight down on flat water gives fresnel 0, hence a tenth of uShallow; f1 = 0.5 gives 0.275.
const std::string_view kWaterFragment = "#version 330 core\n" HEXFALL_FOG R"(
uniform vec3 uEye;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uDeep;
uniform vec3 uShallow;
uniform float uTime;
uniform float uWaveScale;
uniform float uWaveSpeed;
uniform float uOpacity;
uniform int uDetail;
in vec3 vWorld;
out vec4 fragColor;
vec2 slope(vec2 p, vec2 dir, float freq, float amp, float t) {
    float phase = dot(p, dir) * freq + t;
    return dir * cos(phase) * freq * amp;
}
void main() {
    vec3 toEye = uEye - vWorld;
    vec3 v = normalize(toEye);
    vec3 n = vec3(0.0, 1.0, 0.0);
    float sparkle = 0.0;
    if (uDetail == 1) {
        vec2 p = vWorld.xz * uWaveScale;
        float t = uTime * uWaveSpeed * 2.0;
        vec2 s = slope(p, normalize(vec2(1.0, 0.3)), 1.0, 0.08, t)
               + slope(p, normalize(vec2(-0.4, 1.0)), 1.7, 0.05, t * 1.3)
               + slope(p, normalize(vec2(0.7, -0.8)), 3.1, 0.025, t * 1.9)
               + slope(p, normalize(vec2(-0.9, -0.2)), 5.3, 0.012, t * 2.3);
        n = normalize(vec3(-s.x, 1.0, -s.y));
        vec3 h = normalize(-uLightDirection + v);
        // pow(x, 220) by squaring (220 = 128 + 64 + 16 + 8 + 4): a software rasteriser pays a
        // log and an exp for a pow, on every water fragment, hidden or not.
        float x1 = max(dot(n, h), 0.0);
        float x4 = (x1 * x1) * (x1 * x1);
        float x8 = x4 * x4;
        float x16 = x8 * x8;
        float x64 = (x16 * x16) * (x16 * x16);
        float x128 = x64 * x64;
        sparkle = x128 * x64 * x16 * x8 * x4 * 1.6;
    }
    float f1 = 1.0 - max(dot(n, v), 0.0);
    float fresnel = f1 * f1 * f1;
    vec3 color = mix(uDeep, uShallow, clamp(fresnel * 1.4 + 0.1, 0.0, 1.0));
    color *= 0.75 + 0.25 * max(dot(n, -uLightDirection), 0.0);
    color += sparkle * uLightColor;
    // Glints stay bright on see-through water.
    float alpha = clamp(uOpacity + sparkle, 0.0, 1.0);
    fragColor = vec4(applyFog(color, length(toEye)), alpha);
}
)";

const std::string_view kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in float aSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform float uPixelsPerUnit;
out vec4 vColor;
void main() {
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
    gl_PointSize = clamp(aSize * uPixelsPerUnit / max(gl_Position.w, 0.001), 1.0, 255.0);
    vColor = aColor;
}
)";

// Cuts a soft disc out of the square point: d is 0 at the centre, 1 at the middle of a side and
// about 1.41 in a corner. Opacity is full up to 0.55 and gone at 1, so d = 0.775 leaves half. The
// additive path multiplies the fade into the colour and outputs alpha 1; the other leaves the
// colour unmultiplied and relies on blending by source alpha.
const std::string_view kParticleFragment = R"(#version 330 core
uniform int uAdditive;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float d = length(gl_PointCoord - vec2(0.5)) * 2.0;
    float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, d));
    if (a <= 0.004) discard;
    fragColor = uAdditive == 1 ? vec4(vColor.rgb * a, 1.0) : vec4(vColor.rgb, a);
}
)";

// There is no model matrix, so positions must already be in the space uViewProjection expects.
// vSlot and vOutlineWidth are `flat`: they come from one vertex of each triangle, so all vertices
// of a glyph must carry the same values. The slot is (min u, min v, max u, max v), and the outline
// width is in atlas texture units, because the fragment stage adds it to vUv.
const std::string_view kTextVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutlineColor;
layout(location = 4) in vec4 aSlot;
layout(location = 5) in float aOutlineWidth;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out vec4 vOutlineColor;
flat out vec4 vSlot;
flat out float vOutlineWidth;
void main() {
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
    vUv = aUv;
    vColor = aColor;
    vOutlineColor = aOutlineColor;
    vSlot = aSlot;
    vOutlineWidth = aOutlineWidth;
}
)";

// The outline is the glyph grown outwards: the highest coverage among 12 directions, 30 degrees
// apart, at the full and at half the width. The half-width ring catches thin strokes that the
// outer ring would step over. The outline lies beneath the face and shows only through what the
// face leaves open: a face alpha of 0.5 over a full opaque outline gives fa = 0.5, oa = 0.5 and an
// even mix at alpha 1. Dividing by alpha undoes the weighting for source-alpha blending, and the
// discard before it prevents a division by zero.
const std::string_view kTextFragment = R"(#version 330 core
uniform sampler2D uAtlas;
in vec2 vUv;
in vec4 vColor;
in vec4 vOutlineColor;
flat in vec4 vSlot;
flat in float vOutlineWidth;
out vec4 fragColor;
float coverage(vec2 uv) {
    // Outside the glyph's own slot lies another glyph: nothing.
    if (uv.x < vSlot.x || uv.y < vSlot.y || uv.x > vSlot.z || uv.y > vSlot.w) return 0.0;
    return texture(uAtlas, uv).r;
}
void main() {
    float face = coverage(vUv);
    float edge = 0.0;
    if (vOutlineWidth > 0.0) {
        for (int i = 0; i < 12; ++i) {
            float a = float(i) * 0.5235988;
            vec2 d = vec2(cos(a), sin(a));
            edge = max(edge, coverage(vUv + d * vOutlineWidth));
            edge = max(edge, coverage(vUv + d * vOutlineWidth * 0.5));
        }
    }
    float fa = vColor.a * face;
    float oa = vOutlineColor.a * edge * (1.0 - fa);
    float alpha = fa + oa;
    if (alpha <= 0.004) discard;
    fragColor = vec4((vColor.rgb * fa + vOutlineColor.rgb * oa) / alpha, alpha);
}
)";

// A full-screen triangle at the far plane: only pixels nothing else covered are shaded.
const std::string_view kSkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProjection;
uniform float uEyeHeight;
out vec3 vDirection;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 nearPoint = uInverseViewProjection * vec4(corner, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(corner, 1.0, 1.0);
    vec3 far = farPoint.xyz / farPoint.w;
    vDirection = far - nearPoint.xyz / nearPoint.w;
    // Below the horizon the gradient is the horizon colour, which the clear has already drawn:
    // clip there. On the far plane w is the same everywhere, so this height is linear across
    // the screen and the clip follows the horizon exactly.
    gl_ClipDistance[0] = far.y - uEyeHeight;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// vDirection arrives unnormalised because only the raw vector interpolates linearly across the
// triangle, so it gets its unit length here. `up` is the sine of the elevation; the blend is
// complete at 0.75, about 49 degrees. With up = 0.375 and uZenith.a = 0.6, t is 0.5 × 0.6 = 0.3.
// At the horizon t is 0, which meets the cleared background without a seam.
const std::string_view kSkyFragment = R"(#version 330 core
uniform vec3 uHorizon;
uniform vec4 uZenith;
in vec3 vDirection;
out vec4 fragColor;
void main() {
    float up = normalize(vDirection).y;
    float t = smoothstep(0.0, 0.75, up) * uZenith.a;
    fragColor = vec4(mix(uHorizon, uZenith.rgb, t), 1.0);
}
)";

// Vertex ids 0 to 3 give the corners (0,0), (1,0), (0,1), (1,1), the order of a triangle strip;
// the attributes are the same for all four, so they must advance per instance. iRect is the
// bottom-left corner and size in pixels: (100, 50, 200, 40) on an 800×600 screen puts vertex 3 at
// pixel (300, 90), clip (-0.25, -0.7). The v coordinates are crossed on purpose: the bottom edge
// takes iUv.w and the top edge iUv.y.
const std::string_view kUiVertex = R"(#version 330 core
layout(location = 0) in vec4 iRect;
layout(location = 1) in vec4 iColor;
layout(location = 2) in vec4 iUv;
layout(location = 3) in vec4 iShape;
layout(location = 4) in vec4 iBorderColor;
uniform vec2 uScreen;
out vec2 vLocal;
out vec2 vUv;
flat out vec4 vRect;
flat out vec4 vColor;
flat out vec4 vShape;
flat out vec4 vBorderColor;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
    vec2 pixel = iRect.xy + corner * iRect.zw;
    vLocal = pixel;
    vUv = vec2(mix(iUv.x, iUv.z, corner.x), mix(iUv.w, iUv.y, corner.y));
    vRect = iRect;
    vColor = iColor;
    vShape = iShape;
    vBorderColor = iBorderColor;
    gl_Position = vec4(pixel / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// d is the signed distance in pixels to a rounded rectangle. For a 100×40 box with radius 10 it is
// -20 at the centre and 0 at the middle of a side. The radius is capped at half the shorter side,
// so a large value yields a pill. The edge fades inwards over the softness, whose small minimum
// avoids dividing by zero. A border of width 2 is full down to d = -1.5 and gone at -2.5; it is
// mixed in before the edge fade so that it fades too. uKind 1 treats the texture's red channel as
// alpha.
const std::string_view kUiFragment = R"(#version 330 core
uniform sampler2D uTexture;
uniform int uKind;
in vec2 vLocal;
in vec2 vUv;
flat in vec4 vRect;
flat in vec4 vColor;
flat in vec4 vShape;  // corner radius, border width, softness
flat in vec4 vBorderColor;
out vec4 fragColor;
void main() {
    vec2 halfSize = vRect.zw * 0.5;
    float radius = min(vShape.x, min(halfSize.x, halfSize.y));
    vec2 q = abs(vLocal - (vRect.xy + halfSize)) - halfSize + radius;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;  // < 0 inside
    float softness = max(vShape.z, 0.0001);
    float inside = clamp(-d / softness, 0.0, 1.0);
    // One fetch for every kind (a plain quad samples the white texture): a software
    // rasteriser would run a fetch in each branch for every fragment.
    vec4 fetched = texture(uTexture, vUv);
    vec4 texel = uKind == 1 ? vec4(1.0, 1.0, 1.0, fetched.r) : fetched;
    vec4 color = vColor * texel;
    if (vShape.y > 0.0) {
        float border = clamp(vShape.y + d + 0.5, 0.0, 1.0);
        color = mix(color, vBorderColor, border);
    }
    color.a *= inside;
    if (color.a <= 0.002) discard;
    fragColor = color;
}
)";

// The multisampled scene averaged into the window, drawn as a full-screen triangle. The driver's
// own resolve (a framebuffer blit) would do the same, but a software rasteriser compiles that
// shader anew in every process and keeps no copy on disk, where it keeps this one's.
const std::string_view kResolveVertex = R"(#version 330 core
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";

// Preceded by "#version" and the number of samples, `SAMPLES`: a loop of known length is
// unrolled, where one bounded by a uniform cost a 1280×720 frame about 1 ms on llvmpipe.
const std::string_view kResolveFragment = R"(
uniform sampler2DMS uScene;
out vec4 fragColor;
void main() {
    ivec2 texel = ivec2(gl_FragCoord.xy);
    vec4 sum = vec4(0.0);
    for (int i = 0; i < SAMPLES; ++i)
        sum += texelFetch(uScene, texel, i);
    fragColor = sum / float(SAMPLES);
}
)";

// The capture's scaling: the destination pixel's centre mapped into the cut of the source
// (`uCut`: its corner and the source pixels per destination pixel) and sampled with the
// texture's linear filter, as a linear blit samples. Preceded by "#version" and `SAMPLES`; with
// more than one, the source is the multisampled scene and each of the four texels the filter
// weighs is first averaged over its samples, as the resolve does.
const std::string_view kCaptureScaleFragment = R"(
uniform vec4 uCut;
out vec4 fragColor;
#if SAMPLES > 1
uniform sampler2DMS uScene;
vec4 Resolved(ivec2 texel) {
    texel = clamp(texel, ivec2(0), textureSize(uScene) - 1);
    vec4 sum = vec4(0.0);
    for (int i = 0; i < SAMPLES; ++i)
        sum += texelFetch(uScene, texel, i);
    return sum / float(SAMPLES);
}
void main() {
    vec2 source = uCut.xy + gl_FragCoord.xy * uCut.zw - 0.5;
    ivec2 texel = ivec2(floor(source));
    vec2 f = source - floor(source);
    vec4 bottom = mix(Resolved(texel), Resolved(texel + ivec2(1, 0)), f.x);
    vec4 top = mix(Resolved(texel + ivec2(0, 1)), Resolved(texel + ivec2(1, 1)), f.x);
    fragColor = mix(bottom, top, f.y);
}
#else
uniform sampler2D uScene;
void main() {
    vec2 source = uCut.xy + gl_FragCoord.xy * uCut.zw;
    fragColor = texture(uScene, source / vec2(textureSize(uScene, 0)));
}
#endif
)";

}  // namespace engine::render::shaders
