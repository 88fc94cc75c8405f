#include "engine/render/GlBackend.h"

#include <algorithm>
#include <chrono>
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
#include "engine/render/ShadowFit.h"
#include "engine/render/StaticBatcher.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Window.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlShaders.h"
#include "engine/render/gl/GlTargets.h"
#include "engine/render/gl/GlTimers.h"

namespace engine {

namespace {

using namespace gl;
using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

class GlBackend : public RenderBackend {
public:
    GlBackend(Window& w, int samples) : window_(w) {
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        maxSamples_ = std::max(0, static_cast<int>(maxSamples));
        quality_ = RenderQuality::ForTier(QualityTier::High);
        quality_.msaaSamples = std::clamp(samples, 0, maxSamples_);
        BuildMeshProgram();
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
        shadowsOk_ = shadow_.Resize(quality_.shadowMapSize);
        if (!shadowsOk_) Debug::LogWarning("render: shadow map unavailable; drawing without shadows");

        Texture2D::SetReleaseHook([this](std::uint64_t id) { deadTextures_.push_back(id); });
        Mesh::SetReleaseHook([this](std::uint64_t id) { deadMeshes_.push_back(id); });
    }

    ~GlBackend() override {
        Texture2D::SetReleaseHook(nullptr);
        Mesh::SetReleaseHook(nullptr);
        for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
        for (auto& [id, m] : meshes_) FreeMesh(m);
        GLuint vaos[3] = {emptyVao_, dynVao_, particleVao_};
        glDeleteVertexArrays(3, vaos);
        GLuint bufs[4] = {dynVbo_, dynIbo_, particleVbo_, particleIbo_};
        glDeleteBuffers(4, bufs);
        for (Program* p : {&meshProgram_, &depthProgram_, &skyProgram_, &particleProgram_, &program2d_}) p->Release();
    }

    const char* name() const override { return "gl"; }

    void SetQuality(const RenderQuality& wanted) override {
        RenderQuality q = wanted;
        q.msaaSamples = std::clamp(q.msaaSamples, 0, maxSamples_);
        q.sceneScale = std::clamp(q.sceneScale, 0.25f, 1.0f);
        q.shadowMapSize = std::clamp(q.shadowMapSize, 256, 4096);
        if (q == quality_) return;
        const bool relight = q.cheapLighting != quality_.cheapLighting;
        const bool reshadow = q.shadowMapSize != quality_.shadowMapSize;
        quality_ = q;
        if (relight) BuildMeshProgram();
        if (reshadow) shadowsOk_ = shadow_.Resize(quality_.shadowMapSize);
        targets_.Invalidate();
        curProgram_ = 0;
    }
    const RenderQuality& quality() const override { return quality_; }
    const FrameCost& lastCost() const override { return cost_; }

    void Render(const RenderFrame& f) override {
        FreeDead();
        cost_ = FrameCost{};
        timers_.BeginFrame(cost_);
        curProgram_ = 0;
        curTex0_ = 0;
        cullOn_ = -1;
        frontFace_ = 0;
        const Vector2 d = window_.drawableSize();
        drawW_ = static_cast<int>(d.x);
        drawH_ = static_cast<int>(d.y);
        viewport_ = window_.screenViewport();
        screenW_ = static_cast<float>(f.screenWidth);
        screenH_ = static_cast<float>(f.screenHeight);

        if (drawW_ <= 0 || drawH_ <= 0) return;  // minimised
        targets_.Ensure(drawW_, drawH_, quality_.msaaSamples, quality_.sceneScale);
        const bool scaled = targets_.sceneFbo() != targets_.drawFbo();
        BindTarget(targets_.sceneFbo(), targets_.sceneScale());
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, targets_.sceneWidth(), targets_.sceneHeight());
        glClearColor(0.06f, 0.06f, 0.08f, 1.0f);  // the bars around the screen
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const bool canDraw = screenW_ > 0 && screenH_ > 0 && viewport_.width > 0 && viewport_.height > 0;
        if (canDraw) {
            scale_ = viewport_.width / screenW_;
            for (const CameraPass& pass : f.passes) DrawPass(f, pass);
        }
        // Batches of cameras that drew nothing this frame go with them.
        for (auto it = batchers_.begin(); it != batchers_.end();) {
            const bool used = std::any_of(f.passes.begin(), f.passes.end(),
                                          [&](const CameraPass& p) { return p.camera == it->first; });
            it = used ? std::next(it) : batchers_.erase(it);
        }
        if (scaled) {
            // The 3D scene was drawn small: scale it up, then the UI goes on top at full size.
            glDisable(GL_SCISSOR_TEST);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, targets_.sceneFbo());
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, targets_.drawFbo());
            glBlitFramebuffer(0, 0, targets_.sceneWidth(), targets_.sceneHeight(), 0, 0, drawW_, drawH_,
                              GL_COLOR_BUFFER_BIT, GL_LINEAR);
            ++cost_.stateChanges;
            BindTarget(targets_.drawFbo(), 1.0f);
        }
        if (canDraw && f.ui) Draw2D(*f.ui);
        glDisable(GL_SCISSOR_TEST);
        if (targets_.drawFbo() != targets_.imageFbo()) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, targets_.drawFbo());
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, targets_.imageFbo());
            glBlitFramebuffer(0, 0, drawW_, drawH_, 0, 0, drawW_, drawH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        RepaintLast();
    }

    bool RepaintLast() override {
        const int w = targets_.width(), h = targets_.height();
        if (!targets_.imageFbo() || w <= 0 || h <= 0) return false;
        const Vector2 d = window_.drawableSize();
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, targets_.imageFbo());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glViewport(0, 0, static_cast<int>(d.x), static_cast<int>(d.y));
        glClearColor(0.06f, 0.06f, 0.08f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glBlitFramebuffer(0, 0, w, h, 0, 0, std::min(w, static_cast<int>(d.x)), std::min(h, static_cast<int>(d.y)),
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return true;
    }

    bool ReadPixels(int& w, int& h, std::vector<std::uint8_t>& rgba) override {
        w = targets_.width();
        h = targets_.height();
        if (!targets_.imageFbo() || w <= 0 || h <= 0) return false;
        std::vector<std::uint8_t> raw(static_cast<std::size_t>(w) * h * 4);
        glBindFramebuffer(GL_FRAMEBUFFER, targets_.imageFbo());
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
    void BuildMeshProgram() {
        meshProgram_.Release();
        const std::string fs = MeshFs(quality_.cheapLighting);
        meshProgram_.Build(kMeshVs, fs.c_str());
    }

    // --- state, with redundant changes skipped and real ones counted

    void BindTarget(GLuint fbo, float pixelScale) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        currentFbo_ = fbo;
        targetScale_ = pixelScale;
        ++cost_.stateChanges;
    }
    void UseProgram(Program& p) {
        if (curProgram_ == p.id) return;
        glUseProgram(p.id);
        curProgram_ = p.id;
        ++cost_.stateChanges;
    }
    void BindTexture0(GLuint id) {
        if (curTex0_ == id) return;
        glBindTexture(GL_TEXTURE_2D, id);
        curTex0_ = id;
        ++cost_.stateChanges;
    }
    void SetCull(bool on) {
        if (cullOn_ == static_cast<int>(on)) return;
        if (on) {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
        } else {
            glDisable(GL_CULL_FACE);
        }
        cullOn_ = on;
        ++cost_.stateChanges;
    }
    void SetFrontFace(GLenum face) {
        if (frontFace_ == face) return;
        glFrontFace(face);
        frontFace_ = face;
        ++cost_.stateChanges;
    }

    // Logical screen rect -> device pixels of the bound target.
    void SetViewportAndScissor(const Rect& r) {
        const float k = targetScale_;
        const int x = static_cast<int>(std::lround((viewport_.x + r.x * scale_) * k));
        const int y = static_cast<int>(std::lround((viewport_.y + r.y * scale_) * k));
        const int w = static_cast<int>(std::lround(r.width * scale_ * k));
        const int h = static_cast<int>(std::lround(r.height * scale_ * k));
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

    /// The GL texture of `t` (white when null), uploaded if it changed, bound on unit 0.
    GLuint TextureFor(const Texture2D* t) {
        if (!t) t = Texture2D::White().get();
        GpuTexture& g = textures_[t->id()];
        if (g.id == 0) glGenTextures(1, &g.id);
        BindTexture0(g.id);
        if (g.version != t->version()) {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            if (g.width != t->width() || g.height != t->height()) {
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                             t->pixels().data());
            } else {
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t->width(), t->height(), GL_RGBA, GL_UNSIGNED_BYTE,
                                t->pixels().data());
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
            if (m->triangles[i] < verts.size() && m->triangles[i + 1] < verts.size() &&
                m->triangles[i + 2] < verts.size()) {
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

    void DrawShadowMap(const std::vector<DrawCall>& opaque, const Matrix4x4& lightVP) {
        const auto t0 = Clock::now();
        timers_.Begin(FrameCost::Shadow);
        glBindFramebuffer(GL_FRAMEBUFFER, shadow_.fbo());
        ++cost_.stateChanges;
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, shadow_.size(), shadow_.size());
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        SetCull(false);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 3.0f);
        UseProgram(depthProgram_);
        depthProgram_.Set("uLightViewProj", lightVP);
        for (const DrawCall& d : opaque) {
            if (!d.castShadows) continue;
            GpuMesh* g = MeshFor(d.mesh);
            if (!g) continue;
            depthProgram_.Set("uModel", d.model);
            glBindVertexArray(g->vao);
            glDrawElements(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr);
            ++cost_.drawCalls;
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        BindTarget(currentFbo_, targetScale_);
        timers_.End();
        cost_.cpuMs[FrameCost::Shadow] += MsSince(t0);
    }

    void DrawPass(const RenderFrame& f, const CameraPass& pass) {
        Matrix4x4 lightVP;
        const bool shadows = shadowsOk_ && FitShadow(f.light, pass, shadow_.size(), lightVP);
        opaque_ = pass.opaque;
        cost_.batchedDraws += batchers_[pass.camera].Process(opaque_);
        if (shadows) DrawShadowMap(opaque_, lightVP);

        const auto t0 = Clock::now();
        timers_.Begin(FrameCost::Opaque);
        SetViewportAndScissor(pass.pixelRect);
        glDepthMask(GL_TRUE);
        switch (pass.clearFlags) {
            case CameraClearFlags::Skybox:
                glClear(GL_DEPTH_BUFFER_BIT);
                glDisable(GL_DEPTH_TEST);
                glDisable(GL_BLEND);
                UseProgram(skyProgram_);
                skyProgram_.SetRgb("uTop", f.skyTop);
                skyProgram_.SetRgb("uHorizon", f.skyHorizon);
                glBindVertexArray(emptyVao_);
                glDrawArrays(GL_TRIANGLES, 0, 3);
                ++cost_.drawCalls;
                break;
            case CameraClearFlags::SolidColor:
                glClearColor(pass.background.r, pass.background.g, pass.background.b, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClearFlags::Depth:
                glClear(GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClearFlags::Nothing:
                break;
        }

        const Matrix4x4 viewProj = pass.projection * pass.view;
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        UseProgram(meshProgram_);
        Program& p = meshProgram_;
        p.Set("uViewProj", viewProj);
        p.Set("uLightViewProj", lightVP);
        p.Set("uHasShadows", shadows ? 1 : 0);
        p.Set("uShadowTexel", 1.0f / static_cast<float>(shadow_.size()));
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
        glBindTexture(GL_TEXTURE_2D, shadow_.texture());
        glActiveTexture(GL_TEXTURE0);
        lastDrawMaterial_ = {};

        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        for (const DrawCall& d : opaque_) DrawMesh(d);
        timers_.End();
        cost_.cpuMs[FrameCost::Opaque] += MsSince(t0);

        const auto t1 = Clock::now();
        timers_.Begin(FrameCost::Transparent);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const DrawCall& d : pass.transparent) DrawMesh(d);

        DrawParticles(pass, viewProj);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        SetCull(false);
        timers_.End();
        cost_.cpuMs[FrameCost::Transparent] += MsSince(t1);
    }

    /// The material state one draw sets; a draw that repeats the previous one's skips it.
    struct DrawMaterial {
        const Material* material = nullptr;
        const Texture2D* texture = nullptr;
        Color tint;
        Vector4 uv;
        bool receiveShadows = false;
        bool operator==(const DrawMaterial& o) const {
            return material == o.material && texture == o.texture && tint == o.tint && uv.x == o.uv.x &&
                   uv.y == o.uv.y && uv.z == o.uv.z && uv.w == o.uv.w && receiveShadows == o.receiveShadows;
        }
    };

    void DrawMesh(const DrawCall& d) {
        GpuMesh* g = MeshFor(d.mesh);
        if (!g || !d.material) return;
        const Material& m = *d.material;
        Program& p = meshProgram_;
        SetCull(!m.doubleSided);
        // A mirrored transform turns the winding inside out. Front faces wind clockwise in our
        // world; the view's z flip keeps that on screen.
        const float* a = d.model.m;
        const float det = a[0] * (a[5] * a[10] - a[9] * a[6]) - a[4] * (a[1] * a[10] - a[9] * a[2]) +
                          a[8] * (a[1] * a[6] - a[5] * a[2]);
        SetFrontFace(det < 0 ? GL_CCW : GL_CW);
        p.Set("uModel", d.model);
        float nm[9];
        NormalMatrix(d.model, nm);
        glUniformMatrix3fv(p.Loc("uNormalMat"), 1, GL_FALSE, nm);
        const DrawMaterial dm{&m, d.texture, d.tint, d.uvTransform, d.receiveShadows};
        // Material values can change between frames but not within one: the same material with
        // the same per-draw inputs needs no new uniforms.
        if (!(dm == lastDrawMaterial_)) {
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
            lastDrawMaterial_ = dm;
            ++cost_.stateChanges;
        }
        TextureFor(d.texture ? d.texture : m.mainTexture.get());
        glBindVertexArray(g->vao);
        glDrawElements(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr);
        ++cost_.drawCalls;
    }

    void DrawParticles(const CameraPass& pass, const Matrix4x4& viewProj) {
        if (pass.particles.empty()) return;
        // Camera right and up in world space: the first two rows of the view rotation.
        const Vector3 right(pass.view.at(0, 0), pass.view.at(0, 1), pass.view.at(0, 2));
        const Vector3 up(pass.view.at(1, 0), pass.view.at(1, 1), pass.view.at(1, 2));
        UseProgram(particleProgram_);
        particleProgram_.Set("uViewProj", viewProj);
        particleProgram_.Set("uTex", 0);
        SetCull(false);
        glDepthMask(GL_FALSE);
        for (const ParticleDraw& pd : pass.particles) {
            if (pd.particles.empty()) continue;
            particleVerts_.clear();
            particleIdx_.clear();
            for (const Billboard& b : pd.particles) {
                const float h = b.size * 0.5f;
                const float a = b.rotation * Mathf::Deg2Rad, c = std::cos(a), s = std::sin(a);
                const Vector3 r = (right * c + up * s) * h, u = (up * c - right * s) * h;
                const Vector3 corners[4] = {b.position - r - u, b.position - r + u, b.position + r + u,
                                            b.position + r - u};
                const float uvs[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
                const auto base = static_cast<std::uint32_t>(particleVerts_.size());
                for (int k = 0; k < 4; ++k) {
                    particleVerts_.push_back({{corners[k].x, corners[k].y, corners[k].z},
                                              {uvs[k][0], uvs[k][1]},
                                              {b.color.r, b.color.g, b.color.b, b.color.a}});
                }
                particleIdx_.insert(particleIdx_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            }
            UploadGeometry(particleVao_, particleVbo_, particleIbo_, particleVerts_, particleIdx_, GL_STREAM_DRAW);
            VertexAttribute(0, 3, GL_FLOAT, sizeof(ParticleVertex), offsetof(ParticleVertex, pos));
            VertexAttribute(1, 2, GL_FLOAT, sizeof(ParticleVertex), offsetof(ParticleVertex, uv));
            VertexAttribute(2, 4, GL_UNSIGNED_BYTE, sizeof(ParticleVertex), offsetof(ParticleVertex, color));
            glEnable(GL_BLEND);
            if (pd.additive)
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            else
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            TextureFor(pd.texture ? pd.texture : ProceduralTextures::SoftDot().get());
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(particleIdx_.size()), GL_UNSIGNED_INT, nullptr);
            ++cost_.drawCalls;
        }
        glBindVertexArray(0);
    }

    void Draw2D(const DrawList2D& list) {
        if (list.commands().empty()) return;
        const auto t0 = Clock::now();
        timers_.Begin(FrameCost::Ui);
        const Rect full(0, 0, screenW_, screenH_);
        SetViewportAndScissor(full);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        SetCull(false);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        UseProgram(program2d_);
        program2d_.Set("uScreen", Vector2(screenW_, screenH_));
        program2d_.Set("uTex", 0);
        UploadGeometry(dynVao_, dynVbo_, dynIbo_, list.vertices(), list.indices(), GL_STREAM_DRAW);
        VertexAttribute(0, 2, GL_FLOAT, sizeof(Vertex2D), offsetof(Vertex2D, position));
        VertexAttribute(1, 2, GL_FLOAT, sizeof(Vertex2D), offsetof(Vertex2D, uv));
        VertexAttribute(2, 4, GL_UNSIGNED_BYTE, sizeof(Vertex2D), offsetof(Vertex2D, color));
        int mode = -1;
        float threshold = -1;
        for (const DrawCommand2D& c : list.commands()) {
            if (c.indexCount == 0) continue;
            const Rect clip = c.clipped ? IntersectRects(c.clip, full) : full;
            if (clip.width <= 0 || clip.height <= 0) continue;
            const int x0 = static_cast<int>(std::floor(viewport_.x + clip.x * scale_));
            const int y0 = static_cast<int>(std::floor(viewport_.y + clip.y * scale_));
            const int x1 = static_cast<int>(std::ceil(viewport_.x + clip.xMax() * scale_));
            const int y1 = static_cast<int>(std::ceil(viewport_.y + clip.yMax() * scale_));
            glScissor(x0, y0, x1 - x0, y1 - y0);
            const int m = c.mode == DrawMode2D::DistanceField ? 1 : 0;
            if (m != mode) program2d_.Set("uMode", mode = m);
            if (c.threshold != threshold) program2d_.Set("uThreshold", threshold = c.threshold);
            TextureFor(c.texture);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<std::uintptr_t>(c.firstIndex) * 4));
            ++cost_.drawCalls;
        }
        glBindVertexArray(0);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        timers_.End();
        cost_.cpuMs[FrameCost::Ui] += MsSince(t0);
    }

    Window& window_;
    RenderQuality quality_;
    int maxSamples_ = 0;
    Program meshProgram_, depthProgram_, skyProgram_, particleProgram_, program2d_;
    GLuint emptyVao_ = 0, dynVao_ = 0, dynVbo_ = 0, dynIbo_ = 0, particleVao_ = 0, particleVbo_ = 0, particleIbo_ = 0;
    GlShadowMap shadow_;
    GlTargets targets_;
    GlTimers timers_;
    bool shadowsOk_ = false;
    FrameCost cost_;
    GLuint currentFbo_ = 0, curProgram_ = 0, curTex0_ = 0;
    GLenum frontFace_ = 0;
    int cullOn_ = -1;
    float targetScale_ = 1;
    DrawMaterial lastDrawMaterial_;
    std::unordered_map<const Camera*, StaticBatcher> batchers_;
    std::vector<DrawCall> opaque_;
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::unordered_map<std::uint64_t, GpuTexture> textures_;
    std::vector<std::uint64_t> deadTextures_, deadMeshes_;
    std::vector<ParticleVertex> particleVerts_;
    std::vector<std::uint32_t> particleIdx_;
    int drawW_ = 0, drawH_ = 0;
    Rect viewport_;
    float screenW_ = 0, screenH_ = 0, scale_ = 1;
};

}  // namespace

std::unique_ptr<RenderBackend> CreateGlBackend(Window& window, int msaaSamples) {
    return std::make_unique<GlBackend>(window, msaaSamples);
}

}  // namespace engine
