#include "engine/render/GlBackend.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Window.h"

namespace engine {

namespace {

// ------------------------------------------------------------------ shaders

const char* kMeshVs = R"(#version 330 core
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

const char* kMeshFs = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec2 vRawUv;
in vec4 vColor;
in vec4 vShadow;
uniform sampler2D uTex;
uniform sampler2DShadow uShadowMap;
uniform vec4 uColor;
uniform int uLit;
uniform int uReceiveShadows;
uniform int uHasShadows;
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

float ShadowAt(vec3 n, vec3 l) {
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = 0.0008 + 0.0025 * (1.0 - clamp(dot(n, l), 0.0, 1.0));
    float sum = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            sum += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel * 1.25, p.z - bias));
    return sum / 9.0;
}

void main() {
    if (vRawUv.x > uFill) discard;
    vec4 base = uColor * texture(uTex, vUv) * vColor;
    if (base.a <= 0.002) discard;
    if (uLit == 0) { fragColor = base; return; }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 l = -uLightDir;
    vec3 v = normalize(uEye - vWorld);
    // Wrapped diffuse keeps the dark side soft, as a casual look wants.
    float wrap = clamp((dot(n, l) + 0.25) / 1.25, 0.0, 1.0);
    float shadow = (uHasShadows == 1 && uReceiveShadows == 1) ? ShadowAt(n, l) : 1.0;
    float lit = mix(1.0, shadow, uShadowStrength);
    vec3 ambient = n.y >= 0.0 ? mix(uAmbEquator, uAmbSky, n.y) : mix(uAmbEquator, uAmbGround, -n.y);
    vec3 h = normalize(l + v);
    float spec = pow(max(dot(n, h), 0.0), mix(8.0, 96.0, uGloss)) * uGloss * shadow * 0.6;
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.18;
    vec3 c = base.rgb * (ambient + uLightColor * wrap * lit) + uLightColor * spec + ambient * rim;
    c = mix(c, base.rgb, uEmission);
    // A soft shoulder instead of clipping: bright faces stay saturated rather than going flat.
    vec3 over = max(c - 0.8, 0.0);
    c = min(c, 0.8) + 0.2 * (1.0 - exp(-over / 0.2));
    // Half a step of noise hides the banding of smooth gradients in 8-bit output.
    c += (fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453) - 0.5) / 255.0;
    fragColor = vec4(c, base.a);
}
)";

const char* kDepthVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPos, 1.0); }
)";

const char* kDepthFs = R"(#version 330 core
void main() {}
)";

const char* kSkyVs = R"(#version 330 core
const vec2 corners[3] = vec2[3](vec2(-1.0, -1.0), vec2(3.0, -1.0), vec2(-1.0, 3.0));
out float vY;
void main() {
    vec2 p = corners[gl_VertexID];
    vY = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFs = R"(#version 330 core
in float vY;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
    float t = smoothstep(0.0, 1.0, clamp(vY, 0.0, 1.0));
    fragColor = vec4(mix(uHorizon, uTop, t), 1.0);
}
)";

const char* kParticleVs = R"(#version 330 core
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

const char* kParticleFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * vColor; }
)";

const char* k2dVs = R"(#version 330 core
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

const char* k2dFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uMode;
uniform float uThreshold;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTex, vUv);
    if (uMode == 1) {
        float d = t.a;
        float w = max(fwidth(d) * 0.7, 0.004);
        fragColor = vec4(vColor.rgb, vColor.a * smoothstep(uThreshold - w, uThreshold + w, d));
    } else {
        fragColor = t * vColor;
    }
}
)";

GLuint Compile(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Debug::LogError(std::string("shader compile failed: ") + log);
    }
    return s;
}

struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> locations;
    void Build(const char* vs, const char* fs) {
        GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
        id = glCreateProgram();
        glAttachShader(id, v);
        glAttachShader(id, f);
        glLinkProgram(id);
        GLint ok = 0;
        glGetProgramiv(id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048];
            glGetProgramInfoLog(id, sizeof log, nullptr, log);
            Debug::LogError(std::string("shader link failed: ") + log);
        }
        glDeleteShader(v);
        glDeleteShader(f);
    }
    GLint Loc(const char* name) {
        auto it = locations.find(name);
        if (it != locations.end()) return it->second;
        GLint l = glGetUniformLocation(id, name);
        locations.emplace(name, l);
        return l;
    }
    void Set(const char* n, int v) { glUniform1i(Loc(n), v); }
    void Set(const char* n, float v) { glUniform1f(Loc(n), v); }
    void Set(const char* n, Vector2 v) { glUniform2f(Loc(n), v.x, v.y); }
    void Set(const char* n, Vector3 v) { glUniform3f(Loc(n), v.x, v.y, v.z); }
    void Set(const char* n, Color c) { glUniform4f(Loc(n), c.r, c.g, c.b, c.a); }
    void SetRgb(const char* n, Color c) { glUniform3f(Loc(n), c.r, c.g, c.b); }
    void Set(const char* n, Vector4 v) { glUniform4f(Loc(n), v.x, v.y, v.z, v.w); }
    void Set(const char* n, const Matrix4x4& m) { glUniformMatrix4fv(Loc(n), 1, GL_FALSE, m.m); }
};

/// Binds `vao` and fills its vertex buffer `vbo` and its index buffer `ibo` (32-bit indices); the
/// vertex array stays bound for the attribute layout.
template <class V>
void UploadGeometry(GLuint vao, GLuint vbo, GLuint ibo, const std::vector<V>& verts,
                    const std::vector<std::uint32_t>& idx, GLenum usage) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(V)), verts.data(), usage);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(), usage);
}

/// Enables vertex attribute `index` of the bound vertex array: `count` floats, or `count` bytes
/// read as 0..1 (GL_UNSIGNED_BYTE), at byte `offset` of each `stride`-byte vertex.
void VertexAttribute(GLuint index, GLint count, GLenum type, GLsizei stride, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, count, type, type == GL_UNSIGNED_BYTE ? GL_TRUE : GL_FALSE, stride,
                          reinterpret_cast<void*>(offset));
}

struct MeshVertex {
    float pos[3];
    float normal[3];
    float uv[2];
    std::uint8_t color[4];
};

struct ParticleVertex {
    float pos[3];
    float uv[2];
    std::uint8_t color[4];
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    std::uint64_t version = 0;
};

struct GpuTexture {
    GLuint id = 0;
    std::uint64_t version = 0;
    int width = 0, height = 0;
};

// Columns 0..2 of the model matrix, inverted and transposed, for normals.
void NormalMatrix(const Matrix4x4& m, float out[9]) {
    const float a = m.m[0], b = m.m[4], c = m.m[8];
    const float d = m.m[1], e = m.m[5], f = m.m[9];
    const float g = m.m[2], h = m.m[6], i = m.m[10];
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const float D = -(b * i - c * h), E = a * i - c * g, F = -(a * h - b * g);
    const float G = b * f - c * e, H = -(a * f - c * d), I = a * e - b * d;
    float det = a * A + b * B + c * C;
    if (std::fabs(det) < 1e-12f) det = 1e-12f;
    const float s = 1.0f / det;
    // Inverse-transpose, column-major.
    const float r[9] = {A * s, B * s, C * s, D * s, E * s, F * s, G * s, H * s, I * s};
    for (int k = 0; k < 9; ++k) out[k] = r[k];
}

class GlBackend : public RenderBackend {
public:
    GlBackend(Window& w, int samples) : window_(w) {
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        samples_ = std::clamp(samples, 0, static_cast<int>(maxSamples));
        meshProgram_.Build(kMeshVs, kMeshFs);
        depthProgram_.Build(kDepthVs, kDepthFs);
        skyProgram_.Build(kSkyVs, kSkyFs);
        particleProgram_.Build(kParticleVs, kParticleFs);
        program2d_.Build(k2dVs, k2dFs);
        glGenVertexArrays(1, &emptyVao_);

        glGenVertexArrays(1, &dynVao_);
        glGenBuffers(1, &dynVbo_);
        glGenBuffers(1, &dynIbo_);
        glGenVertexArrays(1, &particleVao_);
        glGenBuffers(1, &particleVbo_);
        glGenBuffers(1, &particleIbo_);

        // Shadow map.
        glGenTextures(1, &shadowTex_);
        glBindTexture(GL_TEXTURE_2D, shadowTex_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        shadowsOk_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!shadowsOk_) Debug::LogWarning("render: shadow map unavailable; drawing without shadows");

        Texture2D::SetReleaseHook([this](std::uint64_t id) { deadTextures_.push_back(id); });
        Mesh::SetReleaseHook([this](std::uint64_t id) { deadMeshes_.push_back(id); });
    }

    ~GlBackend() override {
        Texture2D::SetReleaseHook(nullptr);
        Mesh::SetReleaseHook(nullptr);
        for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
        for (auto& [id, m] : meshes_) FreeMesh(m);
        glDeleteTextures(1, &shadowTex_);
        glDeleteFramebuffers(1, &shadowFbo_);
        FreeTargets();
        GLuint vaos[3] = {emptyVao_, dynVao_, particleVao_};
        glDeleteVertexArrays(3, vaos);
        GLuint bufs[4] = {dynVbo_, dynIbo_, particleVbo_, particleIbo_};
        glDeleteBuffers(4, bufs);
        for (Program* p : {&meshProgram_, &depthProgram_, &skyProgram_, &particleProgram_, &program2d_}) glDeleteProgram(p->id);
    }

    const char* name() const override { return "gl"; }

    void Render(const RenderFrame& f) override {
        FreeDead();
        const Vector2 d = window_.drawableSize();
        drawW_ = static_cast<int>(d.x);
        drawH_ = static_cast<int>(d.y);
        viewport_ = window_.screenViewport();
        screenW_ = static_cast<float>(f.screenWidth);
        screenH_ = static_cast<float>(f.screenHeight);

        if (drawW_ <= 0 || drawH_ <= 0) return;  // minimised
        EnsureTargets();
        glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, drawW_, drawH_);
        glClearColor(0.06f, 0.06f, 0.08f, 1.0f);  // the bars around the screen
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (screenW_ > 0 && screenH_ > 0 && viewport_.width > 0 && viewport_.height > 0) {
            scale_ = viewport_.width / screenW_;
            for (const CameraPass& pass : f.passes) DrawPass(f, pass);
            if (f.ui) Draw2D(*f.ui);
        }
        glDisable(GL_SCISSOR_TEST);
        if (drawFbo_ != imageFbo_) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, imageFbo_);
            glBlitFramebuffer(0, 0, drawW_, drawH_, 0, 0, drawW_, drawH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        RepaintLast();
    }

    bool RepaintLast() override {
        if (!imageFbo_ || targetW_ <= 0 || targetH_ <= 0) return false;
        const Vector2 d = window_.drawableSize();
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, imageFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glViewport(0, 0, static_cast<int>(d.x), static_cast<int>(d.y));
        glClearColor(0.06f, 0.06f, 0.08f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glBlitFramebuffer(0, 0, targetW_, targetH_, 0, 0, std::min(targetW_, static_cast<int>(d.x)),
                          std::min(targetH_, static_cast<int>(d.y)), GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return true;
    }

    bool ReadPixels(int& w, int& h, std::vector<std::uint8_t>& rgba) override {
        w = targetW_;
        h = targetH_;
        if (!imageFbo_ || w <= 0 || h <= 0) return false;
        std::vector<std::uint8_t> raw(static_cast<std::size_t>(w) * h * 4);
        glBindFramebuffer(GL_FRAMEBUFFER, imageFbo_);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
        // GL rows run upwards; image files start at the top.
        rgba.resize(raw.size());
        const std::size_t row = static_cast<std::size_t>(w) * 4;
        for (int y = 0; y < h; ++y) {
            std::copy_n(&raw[static_cast<std::size_t>(h - 1 - y) * row], row, &rgba[static_cast<std::size_t>(y) * row]);
        }
        for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
        return true;
    }

private:
    static constexpr int kShadowSize = 2048;

    // Frames are drawn off screen (multisampled when possible), resolved into the image target
    // and copied to the window: the last picture can be shown again and read for screenshots.
    void EnsureTargets() {
        if (imageFbo_ && targetW_ == drawW_ && targetH_ == drawH_) return;
        FreeTargets();
        targetW_ = drawW_;
        targetH_ = drawH_;
        auto makeFbo = [&](int samples, GLuint& fbo, GLuint& color, GLuint& depth, bool withDepth) {
            glGenFramebuffers(1, &fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, fbo);
            glGenRenderbuffers(1, &color);
            glBindRenderbuffer(GL_RENDERBUFFER, color);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, targetW_, targetH_);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
            if (withDepth) {
                glGenRenderbuffers(1, &depth);
                glBindRenderbuffer(GL_RENDERBUFFER, depth);
                glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, targetW_, targetH_);
                glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
            }
            return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        };
        GLuint unused = 0;
        if (samples_ > 0 && makeFbo(samples_, msFbo_, msColor_, msDepth_, true) &&
            makeFbo(0, imageFbo_, imageColor_, unused, false)) {
            drawFbo_ = msFbo_;
        } else {
            FreeTargets();
            targetW_ = drawW_;
            targetH_ = drawH_;
            samples_ = 0;
            if (!makeFbo(0, imageFbo_, imageColor_, imageDepth_, true)) Debug::LogError("render: cannot create the frame target");
            drawFbo_ = imageFbo_;
        }
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
    }

    void FreeTargets() {
        GLuint fbos[2] = {msFbo_, imageFbo_};
        glDeleteFramebuffers(2, fbos);
        GLuint rbs[4] = {msColor_, msDepth_, imageColor_, imageDepth_};
        glDeleteRenderbuffers(4, rbs);
        msFbo_ = imageFbo_ = drawFbo_ = 0;
        msColor_ = msDepth_ = imageColor_ = imageDepth_ = 0;
        targetW_ = targetH_ = 0;
    }

    // Logical screen rect -> device pixels of the drawable.
    void SetViewportAndScissor(const Rect& r) {
        const int x = static_cast<int>(std::lround(viewport_.x + r.x * scale_));
        const int y = static_cast<int>(std::lround(viewport_.y + r.y * scale_));
        const int w = static_cast<int>(std::lround(r.width * scale_));
        const int h = static_cast<int>(std::lround(r.height * scale_));
        glViewport(x, y, std::max(1, w), std::max(1, h));
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, std::max(0, w), std::max(0, h));
    }

    void FreeMesh(GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }

    void FreeDead() {
        for (std::uint64_t id : deadTextures_) {
            auto it = textures_.find(id);
            if (it != textures_.end()) {
                glDeleteTextures(1, &it->second.id);
                textures_.erase(it);
            }
        }
        deadTextures_.clear();
        for (std::uint64_t id : deadMeshes_) {
            auto it = meshes_.find(id);
            if (it != meshes_.end()) {
                FreeMesh(it->second);
                meshes_.erase(it);
            }
        }
        deadMeshes_.clear();
    }

    GLuint TextureFor(const Texture2D* t) {
        if (!t) t = Texture2D::White().get();
        GpuTexture& g = textures_[t->id()];
        if (g.id == 0) glGenTextures(1, &g.id);
        glBindTexture(GL_TEXTURE_2D, g.id);
        if (g.version != t->version()) {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            if (g.width != t->width() || g.height != t->height()) {
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t->pixels().data());
            } else {
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t->width(), t->height(), GL_RGBA, GL_UNSIGNED_BYTE, t->pixels().data());
            }
            g.width = t->width();
            g.height = t->height();
            const bool point = t->filterMode == FilterMode::Point;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
            const GLint wrap = t->wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
            if (!point) glGenerateMipmap(GL_TEXTURE_2D);
            g.version = t->version();
        }
        return g.id;
    }

    GpuMesh* MeshFor(const Mesh* m) {
        if (!m || m->vertices.empty() || m->triangles.empty()) return nullptr;
        GpuMesh& g = meshes_[m->id()];
        if (g.version == m->version()) return &g;
        if (g.vao == 0) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
        }
        std::vector<MeshVertex> verts(m->vertices.size());
        for (std::size_t i = 0; i < verts.size(); ++i) {
            MeshVertex& v = verts[i];
            const Vector3 p = m->vertices[i];
            const Vector3 n = i < m->normals.size() ? m->normals[i] : Vector3::up();
            const Vector2 uv = i < m->uvs.size() ? m->uvs[i] : Vector2();
            const Color32 c = i < m->colors.size() ? m->colors[i] : Color32(255, 255, 255, 255);
            v = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}, {c.r, c.g, c.b, c.a}};
        }
        // Indices past the vertex list would read out of bounds: drop those triangles.
        std::vector<std::uint32_t> idx;
        idx.reserve(m->triangles.size());
        for (std::size_t i = 0; i + 2 < m->triangles.size(); i += 3) {
            if (m->triangles[i] < verts.size() && m->triangles[i + 1] < verts.size() && m->triangles[i + 2] < verts.size()) {
                idx.insert(idx.end(), {m->triangles[i], m->triangles[i + 1], m->triangles[i + 2]});
            }
        }
        UploadGeometry(g.vao, g.vbo, g.ibo, verts, idx, GL_STATIC_DRAW);
        VertexAttribute(0, 3, GL_FLOAT, sizeof(MeshVertex), offsetof(MeshVertex, pos));
        VertexAttribute(1, 3, GL_FLOAT, sizeof(MeshVertex), offsetof(MeshVertex, normal));
        VertexAttribute(2, 2, GL_FLOAT, sizeof(MeshVertex), offsetof(MeshVertex, uv));
        VertexAttribute(3, 4, GL_UNSIGNED_BYTE, sizeof(MeshVertex), offsetof(MeshVertex, color));
        glBindVertexArray(0);
        g.count = static_cast<GLsizei>(idx.size());
        g.version = m->version();
        return &g;
    }

    // The light's view-projection, fitted around the shadow casters near the camera.
    bool ShadowMatrix(const RenderFrame& f, const CameraPass& pass, Matrix4x4& out) {
        if (!shadowsOk_ || !f.light.present || !f.light.shadows || f.light.shadowStrength <= 0) return false;
        Vector3 lo(FLT_MAX, FLT_MAX, FLT_MAX), hi(-FLT_MAX, -FLT_MAX, -FLT_MAX);
        bool any = false;
        for (const DrawCall& d : pass.opaque) {
            if (!d.mesh || (!d.castShadows && !d.receiveShadows)) continue;
            const Bounds b = d.mesh->bounds();
            for (int k = 0; k < 8; ++k) {
                const Vector3 c(k & 1 ? b.max().x : b.min().x, k & 2 ? b.max().y : b.min().y, k & 4 ? b.max().z : b.min().z);
                const Vector3 w = d.model.MultiplyPoint3x4(c);
                lo = Vector3::Min(lo, w);
                hi = Vector3::Max(hi, w);
                any = true;
            }
        }
        if (!any) return false;
        Vector3 centre = (lo + hi) * 0.5f;
        float radius = (hi - lo).magnitude() * 0.5f;
        // Large levels: keep the map's detail around what the camera looks at.
        constexpr float kMaxRadius = 24.0f;
        if (radius > kMaxRadius) {
            Vector3 focus = pass.position + pass.forward * 12.0f;
            if (pass.forward.y < -0.05f) {
                const float t = (centre.y - pass.position.y) / pass.forward.y;
                if (t > 0 && t < 200) focus = pass.position + pass.forward * t;
            }
            centre = focus;
            radius = kMaxRadius;
        }
        radius = std::max(radius, 0.5f);
        const Vector3 dir = f.light.direction.normalized();
        const Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3::forward() : Vector3::up();
        const Quaternion rot = Quaternion::LookRotation(dir, up);
        // Snap the centre to shadow texels so the edges do not crawl as the camera moves.
        const float texel = 2 * radius / kShadowSize;
        Vector3 ls = Quaternion::Inverse(rot) * centre;
        ls.x = std::floor(ls.x / texel) * texel;
        ls.y = std::floor(ls.y / texel) * texel;
        centre = rot * ls;
        const Matrix4x4 view = Matrix4x4::View(centre - dir * (radius * 2.0f), rot);
        const Matrix4x4 proj = Matrix4x4::Ortho(-radius, radius, -radius, radius, 0.05f, radius * 4.0f);
        out = proj * view;
        shadowTexel_ = 1.0f / kShadowSize;
        return true;
    }

    void DrawShadowMap(const CameraPass& pass, const Matrix4x4& lightVP) {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, kShadowSize, kShadowSize);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 3.0f);
        glUseProgram(depthProgram_.id);
        depthProgram_.Set("uLightViewProj", lightVP);
        for (const DrawCall& d : pass.opaque) {
            if (!d.castShadows) continue;
            GpuMesh* g = MeshFor(d.mesh);
            if (!g) continue;
            depthProgram_.Set("uModel", d.model);
            glBindVertexArray(g->vao);
            glDrawElements(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr);
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    }

    void DrawPass(const RenderFrame& f, const CameraPass& pass) {
        Matrix4x4 lightVP;
        const bool shadows = ShadowMatrix(f, pass, lightVP);
        if (shadows) DrawShadowMap(pass, lightVP);

        SetViewportAndScissor(pass.pixelRect);
        glDepthMask(GL_TRUE);
        switch (pass.clearFlags) {
            case CameraClearFlags::Skybox:
                glClear(GL_DEPTH_BUFFER_BIT);
                glDisable(GL_DEPTH_TEST);
                glDisable(GL_BLEND);
                glUseProgram(skyProgram_.id);
                skyProgram_.SetRgb("uTop", f.skyTop);
                skyProgram_.SetRgb("uHorizon", f.skyHorizon);
                glBindVertexArray(emptyVao_);
                glDrawArrays(GL_TRIANGLES, 0, 3);
                break;
            case CameraClearFlags::SolidColor:
                glClearColor(pass.background.r, pass.background.g, pass.background.b, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
            case CameraClearFlags::Nothing: break;
        }

        const Matrix4x4 viewProj = pass.projection * pass.view;
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // Front faces wind clockwise in our world; the view's z flip keeps that on screen.
        glFrontFace(GL_CW);
        glUseProgram(meshProgram_.id);
        Program& p = meshProgram_;
        p.Set("uViewProj", viewProj);
        p.Set("uLightViewProj", lightVP);
        p.Set("uHasShadows", shadows ? 1 : 0);
        p.Set("uShadowTexel", shadowTexel_);
        p.Set("uLightDir", f.light.present ? f.light.direction.normalized() : Vector3(0, -1, 0));
        const Color sun = f.light.present ? f.light.color * f.light.intensity : Color(0, 0, 0, 1);
        p.SetRgb("uLightColor", sun);
        p.Set("uShadowStrength", f.light.shadowStrength);
        p.SetRgb("uAmbSky", f.ambientSky);
        p.SetRgb("uAmbEquator", f.ambientEquator);
        p.SetRgb("uAmbGround", f.ambientGround);
        p.Set("uEye", pass.position);
        p.Set("uTex", 0);
        p.Set("uShadowMap", 1);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowTex_);
        glActiveTexture(GL_TEXTURE0);

        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        for (const DrawCall& d : pass.opaque) DrawMesh(d);

        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const DrawCall& d : pass.transparent) DrawMesh(d);

        DrawParticles(pass, viewProj);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
    }

    void DrawMesh(const DrawCall& d) {
        GpuMesh* g = MeshFor(d.mesh);
        if (!g || !d.material) return;
        const Material& m = *d.material;
        Program& p = meshProgram_;
        if (m.doubleSided) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
        }
        // A mirrored transform turns the winding inside out.
        const float* a = d.model.m;
        const float det = a[0] * (a[5] * a[10] - a[9] * a[6]) - a[4] * (a[1] * a[10] - a[9] * a[2]) + a[8] * (a[1] * a[6] - a[5] * a[2]);
        glFrontFace(det < 0 ? GL_CCW : GL_CW);
        p.Set("uModel", d.model);
        float nm[9];
        NormalMatrix(d.model, nm);
        glUniformMatrix3fv(p.Loc("uNormalMat"), 1, GL_FALSE, nm);
        p.Set("uColor", m.color * d.tint);
        p.Set("uLit", m.lit() ? 1 : 0);
        p.Set("uReceiveShadows", d.receiveShadows ? 1 : 0);
        p.Set("uGloss", Mathf::Clamp01(m.HasProperty("_Glossiness") ? m.GetFloat("_Glossiness") : 0.2f));
        p.Set("uFill", m.HasProperty("_Horizontal") ? m.GetFloat("_Horizontal") : 2.0f);
        p.Set("uEmission", Mathf::Clamp01(m.GetFloat("_Emission")));
        Vector4 uv = d.uvTransform;
        if (!d.texture) {
            uv = Vector4(uv.x * m.mainTextureScale.x, uv.y * m.mainTextureScale.y, uv.z + m.mainTextureOffset.x,
                         uv.w + m.mainTextureOffset.y);
        }
        p.Set("uUvTransform", uv);
        glBindTexture(GL_TEXTURE_2D, TextureFor(d.texture ? d.texture : m.mainTexture.get()));
        glBindVertexArray(g->vao);
        glDrawElements(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr);
    }

    void DrawParticles(const CameraPass& pass, const Matrix4x4& viewProj) {
        if (pass.particles.empty()) return;
        // Camera right and up in world space: the first two rows of the view rotation.
        const Vector3 right(pass.view.at(0, 0), pass.view.at(0, 1), pass.view.at(0, 2));
        const Vector3 up(pass.view.at(1, 0), pass.view.at(1, 1), pass.view.at(1, 2));
        glUseProgram(particleProgram_.id);
        particleProgram_.Set("uViewProj", viewProj);
        particleProgram_.Set("uTex", 0);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        for (const ParticleDraw& pd : pass.particles) {
            if (pd.particles.empty()) continue;
            std::vector<ParticleVertex> verts;
            std::vector<std::uint32_t> idx;
            verts.reserve(pd.particles.size() * 4);
            idx.reserve(pd.particles.size() * 6);
            for (const Billboard& b : pd.particles) {
                const float h = b.size * 0.5f;
                const float a = b.rotation * Mathf::Deg2Rad, c = std::cos(a), s = std::sin(a);
                const Vector3 r = (right * c + up * s) * h, u = (up * c - right * s) * h;
                const Vector3 corners[4] = {b.position - r - u, b.position - r + u, b.position + r + u, b.position + r - u};
                const float uvs[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
                const auto base = static_cast<std::uint32_t>(verts.size());
                for (int k = 0; k < 4; ++k) {
                    verts.push_back({{corners[k].x, corners[k].y, corners[k].z}, {uvs[k][0], uvs[k][1]}, {b.color.r, b.color.g, b.color.b, b.color.a}});
                }
                idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            }
            UploadGeometry(particleVao_, particleVbo_, particleIbo_, verts, idx, GL_STREAM_DRAW);
            VertexAttribute(0, 3, GL_FLOAT, sizeof(ParticleVertex), offsetof(ParticleVertex, pos));
            VertexAttribute(1, 2, GL_FLOAT, sizeof(ParticleVertex), offsetof(ParticleVertex, uv));
            VertexAttribute(2, 4, GL_UNSIGNED_BYTE, sizeof(ParticleVertex), offsetof(ParticleVertex, color));
            glEnable(GL_BLEND);
            if (pd.additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glBindTexture(GL_TEXTURE_2D, TextureFor(pd.texture ? pd.texture : ProceduralTextures::SoftDot().get()));
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(idx.size()), GL_UNSIGNED_INT, nullptr);
        }
        glBindVertexArray(0);
    }

    void Draw2D(const DrawList2D& list) {
        if (list.commands().empty()) return;
        const Rect full(0, 0, screenW_, screenH_);
        SetViewportAndScissor(full);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(program2d_.id);
        program2d_.Set("uScreen", Vector2(screenW_, screenH_));
        program2d_.Set("uTex", 0);
        UploadGeometry(dynVao_, dynVbo_, dynIbo_, list.vertices(), list.indices(), GL_STREAM_DRAW);
        VertexAttribute(0, 2, GL_FLOAT, sizeof(Vertex2D), offsetof(Vertex2D, position));
        VertexAttribute(1, 2, GL_FLOAT, sizeof(Vertex2D), offsetof(Vertex2D, uv));
        VertexAttribute(2, 4, GL_UNSIGNED_BYTE, sizeof(Vertex2D), offsetof(Vertex2D, color));
        for (const DrawCommand2D& c : list.commands()) {
            if (c.indexCount == 0) continue;
            const Rect clip = c.clipped ? IntersectRects(c.clip, full) : full;
            if (clip.width <= 0 || clip.height <= 0) continue;
            const int x0 = static_cast<int>(std::floor(viewport_.x + clip.x * scale_));
            const int y0 = static_cast<int>(std::floor(viewport_.y + clip.y * scale_));
            const int x1 = static_cast<int>(std::ceil(viewport_.x + clip.xMax() * scale_));
            const int y1 = static_cast<int>(std::ceil(viewport_.y + clip.yMax() * scale_));
            glScissor(x0, y0, x1 - x0, y1 - y0);
            program2d_.Set("uMode", c.mode == DrawMode2D::DistanceField ? 1 : 0);
            program2d_.Set("uThreshold", c.threshold);
            glBindTexture(GL_TEXTURE_2D, TextureFor(c.texture));
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<std::uintptr_t>(c.firstIndex) * 4));
        }
        glBindVertexArray(0);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }

    Window& window_;
    Program meshProgram_, depthProgram_, skyProgram_, particleProgram_, program2d_;
    GLuint emptyVao_ = 0, dynVao_ = 0, dynVbo_ = 0, dynIbo_ = 0, particleVao_ = 0, particleVbo_ = 0, particleIbo_ = 0;
    GLuint shadowTex_ = 0, shadowFbo_ = 0;
    GLuint msFbo_ = 0, msColor_ = 0, msDepth_ = 0, imageFbo_ = 0, imageColor_ = 0, imageDepth_ = 0, drawFbo_ = 0;
    int samples_ = 0, targetW_ = 0, targetH_ = 0;
    bool shadowsOk_ = false;
    float shadowTexel_ = 1.0f / kShadowSize;
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::unordered_map<std::uint64_t, GpuTexture> textures_;
    std::vector<std::uint64_t> deadTextures_, deadMeshes_;
    int drawW_ = 0, drawH_ = 0;
    Rect viewport_;
    float screenW_ = 0, screenH_ = 0, scale_ = 1;
};

}  // namespace

std::unique_ptr<RenderBackend> CreateGlBackend(Window& window, int msaaSamples) {
    return std::make_unique<GlBackend>(window, msaaSamples);
}

}  // namespace engine
