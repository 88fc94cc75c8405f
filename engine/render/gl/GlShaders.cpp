/*
 * Holds the GLSL text of the mesh, shadow depth, sky, particle and 2D programs, and builds the
 * variants of the mesh fragment program. Vertex outputs reach the fragment stage by matching
 * names, so a varying has to be renamed on both sides of a pair. Attribute locations are fixed in
 * the text, and vertex arrays must be laid out to agree with them. MeshFs turns feature bits into
 * defines, and the preprocessor then drops the code a variant does not use.
 */
#include "engine/render/gl/GlShaders.h"

namespace engine::gl {

// The untransformed u travels beside the transformed one because the fill cut works on the mesh's
// own u, whatever the tiling. With uUvTransform = (2, 2, 0.5, 0), the uv (0.25, 0.5) samples at
// (1.0, 1.0) while vRawUv stays (0.25, 0.5).
const char* const kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform mat3 uNormalMat;
uniform vec4 uUvTransform;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec2 vRawUv;
out vec4 vColor;
out vec4 vShadow;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    vRawUv = aUv;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vColor = aColor;
    vShadow = uLightViewProj * w;
    gl_Position = uViewProj * w;
}
)";

// Wrapped diffuse reaches zero at dot(n, l) = -0.25, gives 0.2 at 0 and 1 at 1. Points outside the
// shadow map count as lit, and the depth bias grows from 0.0008 facing the light to 0.0033 at
// grazing angles. uShadowStrength softens only the diffuse shadow; the highlight takes the full
// one. The shoulder leaves values up to 0.8 alone and bends the rest towards 1: 1.0 becomes about
// 0.926. It also applies to fully emissive colours, but not to UNLIT ones.
const char* const kMeshFsSource = R"(#version 330 core
// Variants: CHEAP_LIGHTING, TEXTURED (samples uTex), CLIP (discards past the fill and clear
// pixels), UNLIT (the colour as it is), SHADOWED (reads the shadow map). A variant without CLIP
// lets the depth test run before the shader, so hidden pixels cost next to nothing.
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec2 vRawUv;
in vec4 vColor;
in vec4 vShadow;
uniform sampler2D uTex;
uniform sampler2DShadow uShadowMap;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform float uShadowStrength;
uniform vec3 uAmbSky;
uniform vec3 uAmbEquator;
uniform vec3 uAmbGround;
uniform vec3 uEye;
uniform float uGloss;
uniform float uFill;
uniform float uEmission;
uniform float uShadowTexel;
out vec4 fragColor;

#ifdef SHADOWED
float ShadowAt(vec3 n, vec3 l) {
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = 0.0008 + 0.0025 * (1.0 - clamp(dot(n, l), 0.0, 1.0));
#ifdef CHEAP_LIGHTING
    // One filtered tap: the depth comparison's own bilinear filter softens the edge.
    return texture(uShadowMap, vec3(p.xy, p.z - bias));
#else
    float sum = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            sum += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel * 1.25, p.z - bias));
    return sum / 9.0;
#endif
}
#endif

void main() {
#ifdef CLIP
    if (vRawUv.x > uFill) discard;
#endif
#ifdef TEXTURED
    vec4 base = uColor * texture(uTex, vUv) * vColor;
#else
    vec4 base = uColor * vColor;
#endif
#ifdef CLIP
    if (base.a <= 0.002) discard;
#endif
#ifdef UNLIT
    fragColor = base;
#else
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 l = -uLightDir;
    // Wrapped diffuse keeps the dark side soft, as a casual look wants.
    float wrap = clamp((dot(n, l) + 0.25) / 1.25, 0.0, 1.0);
#ifdef SHADOWED
    float shadow = ShadowAt(n, l);
#else
    float shadow = 1.0;
#endif
    float lit = mix(1.0, shadow, uShadowStrength);
    vec3 ambient = n.y >= 0.0 ? mix(uAmbEquator, uAmbSky, n.y) : mix(uAmbEquator, uAmbGround, -n.y);
#ifdef CHEAP_LIGHTING
    vec3 c = base.rgb * (ambient + uLightColor * wrap * lit);
#else
    vec3 v = normalize(uEye - vWorld);
    vec3 h = normalize(l + v);
    float spec = pow(max(dot(n, h), 0.0), mix(8.0, 96.0, uGloss)) * uGloss * shadow * 0.6;
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.18;
    vec3 c = base.rgb * (ambient + uLightColor * wrap * lit) + uLightColor * spec + ambient * rim;
#endif
    c = mix(c, base.rgb, uEmission);
    // A soft shoulder instead of clipping: bright faces stay saturated rather than going flat.
    vec3 over = max(c - 0.8, 0.0);
    c = min(c, 0.8) + 0.2 * (1.0 - exp(-over / 0.2));
    // Half a step of noise hides the banding of smooth gradients in 8-bit output.
#ifndef CHEAP_LIGHTING
    c += (fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453) - 0.5) / 255.0;
#endif
    fragColor = vec4(c, base.a);
#endif
}
)";

// Shares position slot 0 and the uModel and uLightViewProj transforms with kMeshVs, so the stored
// depths and the depths compared later are in the same light space.
const char* const kDepthVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPos, 1.0); }
)";

// The empty body is enough: the rasterizer writes the depth itself, and the shadow framebuffer has
// no colour to output.
const char* const kDepthFs = R"(#version 330 core
void main() {}
)";

// Needs no vertex buffer: drawing three vertices makes one triangle that covers the whole screen,
// and clipping removes the excess. Equal z and w put it at the far plane, so a strict less-than
// test against a depth cleared to 1 would reject it. Within the screen vY runs from 0 at the
// bottom to 1 at the top.
const char* const kSkyVs = R"(#version 330 core
const vec2 corners[3] = vec2[3](vec2(-1.0, -1.0), vec2(3.0, -1.0), vec2(-1.0, 3.0));
out float vY;
void main() {
    vec2 p = corners[gl_VertexID];
    vY = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The gradient follows screen height, not the view direction. Smoothstep flattens both ends: a
// quarter of the way up, t is about 0.16.
const char* const kSkyFs = R"(#version 330 core
in float vY;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
    float t = smoothstep(0.0, 1.0, clamp(vY, 0.0, 1.0));
    fragColor = vec4(mix(uHorizon, uTop, t), 1.0);
}
)";

// There is no model matrix, so positions must already be in world space.
const char* const kParticleVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* const kParticleFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * vColor; }
)";

// Maps positions in uScreen's units to clip space with the origin at the bottom left and y
// upwards. On a 1080 x 1920 screen, (540, 1920) lands at (0, 1), the middle of the top edge.
const char* const k2dVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const k2dFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * vColor; }
)";

// The edge is smoothed over a width taken from how fast the distance changes per pixel, so it
// stays about equally soft at different text sizes. At threshold 0.5 and fwidth 0.1, coverage
// rises from 0.43 to 0.57. The floor of 0.004 keeps the two smoothstep edges apart where the
// distance is constant, since equal edges are undefined.
const char* const k2dSdfFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform float uThreshold;
out vec4 fragColor;
void main() {
    float d = texture(uTex, vUv).a;
    float w = max(fwidth(d) * 0.7, 0.004);
    fragColor = vec4(vColor.rgb, vColor.a * smoothstep(uThreshold - w, uThreshold + w, d));
}
)";

// Each set bit adds one define, so 18 (kMeshTextured + kMeshShadowed) gives a lit, textured,
// shadowed program without clipping. With 0 the source is returned unchanged.
std::string MeshFs(int features) {
    std::string defines;
    if (features & kMeshCheap) defines += "#define CHEAP_LIGHTING 1\n";
    if (features & kMeshTextured) defines += "#define TEXTURED 1\n";
    if (features & kMeshClip) defines += "#define CLIP 1\n";
    if (features & kMeshUnlit) defines += "#define UNLIT 1\n";
    if (features & kMeshShadowed) defines += "#define SHADOWED 1\n";
    std::string s = kMeshFsSource;
    // GLSL wants #version ahead of everything but comments and blanks, so the defines go in just
    // after the first newline. This relies on the raw string opening with the #version line.
    s.insert(s.find('\n') + 1, defines);
    return s;
}

}  // namespace engine::gl
