/*
 * Draws a RenderFrame with OpenGL and shows it in the window. Render prepares the targets, runs
 * DrawPass for each camera, enlarges a scene drawn at reduced size, adds the UI and presents the
 * picture. Within a pass the opaque draws are merged and sorted once, and that list feeds both the
 * shadow map and the lit meshes; sky, blob shadows, transparent draws and particles follow. Stamps
 * and remembered state let draws skip uniforms already sent, so code that changes GL state must
 * keep those records true. A current GL context is needed from construction to destruction.
 */
#include "engine/render/GlBackend.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/render/BlobShadows.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/DynamicBatcher.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ShadowFit.h"
#include "engine/render/StaticBatcher.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Window.h"
#include "engine/render/gl/GlFlatDraws.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/GlShaders.h"
#include "engine/render/gl/GlState.h"
#include "engine/render/gl/GlTargets.h"
#include "engine/render/gl/GlTimers.h"

namespace engine {

namespace {

using namespace gl;
using Clock = std::chrono::steady_clock;

// Elapsed CPU time on a clock that does not run backwards. GL calls mostly queue work, so this
// measures issuing the commands, not the GPU's time.
double MsSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

class GlBackend : public RenderBackend {
public:
    GlBackend(Window& w, int samples) : window_(w) {
        // A software rasterizer pays for every full-size copy in CPU time: the picture goes
        // straight into the window there.
        const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const std::string r = renderer ? renderer : "";
        direct_ = r.find("llvmpipe") != std::string::npos || r.find("softpipe") != std::string::npos ||
                  r.find("Software") != std::string::npos;
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        maxSamples_ = std::max(0, static_cast<int>(maxSamples));
        quality_ = RenderQuality::ForTier(QualityTier::High);
        quality_.msaaSamples = std::clamp(samples, 0, maxSamples_);
        depthProgram_.Build(kDepthVs, kDepthFs);
        skyProgram_.Build(kSkyVs, kSkyFs);
        // The sky is drawn without vertex data, but a core profile still needs a vertex array
        // bound for a draw.
        glGenVertexArrays(1, &emptyVao_);
        // state_ counts into cost_ through this pointer. Render clears cost_ by assignment, which
        // keeps the address valid.
        state_.changes = &cost_.stateChanges;
        shadowsOk_ = shadow_.Resize(quality_.shadowMapSize);
        if (!shadowsOk_) Debug::LogWarning("render: shadow map unavailable; drawing without shadows");
    }

    ~GlBackend() override {
        glDeleteVertexArrays(1, &emptyVao_);
        for (Program& p : meshPrograms_) p.Release();
        for (Program* p : {&depthProgram_, &skyProgram_}) p->Release();
    }

    const char* name() const override { return "gl"; }

    // Limits the request to the supported ranges, then applies it only if something changed. The
    // comparison comes after the clamping, so asking again for 8 samples on a driver that allows 4
    // rebuilds nothing.
    void SetQuality(const RenderQuality& wanted) override {
        RenderQuality q = wanted;
        q.msaaSamples = std::clamp(q.msaaSamples, 0, maxSamples_);
        q.sceneScale = std::clamp(q.sceneScale, 0.25f, 1.0f);
        q.shadowMapSize = std::clamp(q.shadowMapSize, 256, 4096);
        if (q == quality_) return;
        const bool reshadow = q.shadowMapSize != quality_.shadowMapSize;
        quality_ = q;
        if (reshadow) shadowsOk_ = shadow_.Resize(quality_.shadowMapSize);
        targets_.Invalidate();
        state_.Reset();
    }
    const RenderQuality& quality() const override { return quality_; }
    const FrameCost& lastCost() const override { return cost_; }

    void Render(const RenderFrame& f) override {
        res_.FreeDead();
        cost_ = FrameCost{};
        timers_.BeginFrame(cost_);
        state_.Reset();
        const Vector2 d = window_.drawableSize();
        drawW_ = static_cast<int>(d.x);
        drawH_ = static_cast<int>(d.y);
        viewport_ = window_.screenViewport();
        screenW_ = static_cast<float>(f.screenWidth);
        screenH_ = static_cast<float>(f.screenHeight);

        if (drawW_ <= 0 || drawH_ <= 0) return;  // minimised
        targets_.Ensure(drawW_, drawH_, quality_.msaaSamples, quality_.SceneScaleFor(drawW_, drawH_), direct_);
        const bool scaled = targets_.sceneFbo() != targets_.drawFbo();
        BindTarget(targets_.sceneFbo(), targets_.sceneScale());
        // glClear obeys the scissor box and the depth mask. A box left over from the last frame
        // would keep part of the target uncleared.
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, targets_.sceneWidth(), targets_.sceneHeight());
        glClearColor(0.06f, 0.06f, 0.08f, 1.0f);  // the bars around the screen
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Guards the division below as well as the drawing: a screen without width has no scale.
        // The cleared target is still presented.
        const bool canDraw = screenW_ > 0 && screenH_ > 0 && viewport_.width > 0 && viewport_.height > 0;
        if (canDraw) {
            // Device pixels per logical pixel: a viewport 1600 wide over a screen 800 wide gives
            // 2. The width sets it for both axes.
            scale_ = viewport_.width / screenW_;
            for (const CameraPass& pass : f.passes) DrawPass(f, pass);
        }
        // Batches of cameras that drew nothing this frame go with them.
        for (auto it = batchers_.begin(); it != batchers_.end();) {
            const bool used = std::any_of(f.passes.begin(), f.passes.end(),
                                          [&](const CameraPass& p) { return p.camera == it->first; });
            // batchers_ leads because DrawPass makes an entry there for each camera it draws, so
            // its keys cover those of the other two maps. The camera pointers are only compared
            // here, not followed, so a key may outlast its camera.
            if (!used) {
                movers_.erase(it->first);
                blobShadows_.erase(it->first);
            }
            it = used ? std::next(it) : batchers_.erase(it);
        }
        if (scaled) {
            // The 3D scene was drawn small: scale it up, then the UI goes on top at full size.
            glDisable(GL_SCISSOR_TEST);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, targets_.sceneFbo());
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, targets_.drawFbo());
            // A 960x540 scene on a 1920x1080 drawable is doubled here, with linear filtering
            // smoothing between its pixels.
            glBlitFramebuffer(0, 0, targets_.sceneWidth(), targets_.sceneHeight(), 0, 0, drawW_, drawH_,
                              GL_COLOR_BUFFER_BIT, GL_LINEAR);
            ++cost_.stateChanges;
            // The blit left different framebuffers bound for reading and drawing. This binds one
            // for both and sets the target scale to 1, from which the UI's viewport and scissor
            // are computed.
            BindTarget(targets_.drawFbo(), 1.0f);
        }
        if (canDraw && f.ui) Draw2D(*f.ui);
        glDisable(GL_SCISSOR_TEST);
        if (targets_.drawFbo() != targets_.imageFbo()) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, targets_.drawFbo());
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, targets_.imageFbo());
            glBlitFramebuffer(0, 0, drawW_, drawH_, 0, 0, drawW_, drawH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        if (targets_.direct())
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        else
            RepaintLast();
    }

    // Shows the last finished picture again without drawing the scene. False means there is
    // nothing to show: no target is ready or, when drawing directly, the window's size no longer
    // matches the picture.
    bool RepaintLast() override {
        const int w = targets_.width(), h = targets_.height();
        if (!targets_.ready() || w <= 0 || h <= 0) return false;
        const Vector2 d = window_.drawableSize();
        if (targets_.direct()) {
            // The software rasterizer keeps the back buffer over a swap: the last picture is still
            // there unless the window changed size.
            return static_cast<int>(d.x) == w && static_cast<int>(d.y) == h;
        }
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, targets_.imageFbo());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glViewport(0, 0, static_cast<int>(d.x), static_cast<int>(d.y));
        glClearColor(0.06f, 0.06f, 0.08f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // The destination is limited to the window. A 1280x720 picture keeps its size at the lower
        // left of a larger window, with the clear colour around it, and is squeezed to fit a
        // smaller one.
        glBlitFramebuffer(0, 0, w, h, 0, 0, std::min(w, static_cast<int>(d.x)), std::min(h, static_cast<int>(d.y)),
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return true;
    }

    // Copies the last picture out as tightly packed RGBA, top row first. w and h are set even when
    // it returns false, while rgba is then left alone.
    bool ReadPixels(int& w, int& h, std::vector<std::uint8_t>& rgba) override {
        w = targets_.width();
        h = targets_.height();
        if (!targets_.ready() || w <= 0 || h <= 0) return false;
        std::vector<std::uint8_t> raw(static_cast<std::size_t>(w) * h * 4);
        glBindFramebuffer(GL_FRAMEBUFFER, targets_.imageFbo());
        glReadBuffer(targets_.direct() ? GL_BACK : GL_COLOR_ATTACHMENT0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
        // GL rows run upwards; image files start at the top.
        rgba.resize(raw.size());
        const std::size_t row = static_cast<std::size_t>(w) * 4;
        for (int y = 0; y < h; ++y) {
            // For h = 3, output row 0 comes from GL row 2 and output row 2 from GL row 0.
            std::copy_n(&raw[static_cast<std::size_t>(h - 1 - y) * row], row, &rgba[static_cast<std::size_t>(y) * row]);
        }
        for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
        return true;
    }

private:
    /// The mesh program with `features` (MeshFeature bits), built when first wanted, bound, with
    /// the pass's uniforms set on it.
    Program& UseMeshProgram(int features) {
        Program& p = meshPrograms_[features];
        if (!p.id) {
            const std::string fs = MeshFs(features);
            p.Build(kMeshVs, fs.c_str());
            meshStamp_[features] = 0;
        }
        UseProgram(p);
        if (features != meshFeatures_) {
            meshFeatures_ = features;
            lastDrawMaterial_ = {};  // uniforms belong to the program
        }
        // Each variant remembers the pass that last filled it. If pass 5 uses a variant stamped 3,
        // the values are sent once, the stamp becomes 5 and the pass's other draws skip this.
        // DrawPass raises passStamp_ to at least 1 before it draws a mesh, so a fresh program's 0
        // does not match.
        if (meshStamp_[features] != passStamp_) {
            meshStamp_[features] = passStamp_;
            const MeshPassUniforms& u = passUniforms_;
            p.Set("uViewProj", u.viewProj);
            p.Set("uLightViewProj", u.lightViewProj);
            p.Set("uShadowTexel", u.shadowTexel);
            p.Set("uLightDir", u.lightDir);
            p.SetRgb("uLightColor", u.sun);
            p.Set("uShadowStrength", u.shadowStrength);
            p.SetRgb("uAmbSky", u.ambSky);
            p.SetRgb("uAmbEquator", u.ambEquator);
            p.SetRgb("uAmbGround", u.ambGround);
            p.Set("uEye", u.eye);
            // These are texture units, not texture names: DrawPass binds the shadow map to unit 1
            // and leaves unit 0 active for the material's texture.
            p.Set("uTex", 0);
            p.Set("uShadowMap", 1);
        }
        return p;
    }

    // --- state, with redundant changes skipped and real ones counted

    void BindTarget(GLuint fbo, float pixelScale) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        currentFbo_ = fbo;
        targetScale_ = pixelScale;
        ++cost_.stateChanges;
    }
    void UseProgram(const Program& p) { state_.UseProgram(p); }
    void SetCull(bool on) { state_.SetCull(on); }
    void SetFrontFace(GLenum face) { state_.SetFrontFace(face); }
    static GLenum FrontFace(const Matrix4x4& model) { return GlState::FrontFaceOf(model); }

    // Logical screen rect -> device pixels of the bound target.
    void SetViewportAndScissor(const Rect& r) {
        const float k = targetScale_;
        // With viewport_.x = 100, scale_ = 2, a target scale of 0.5 and a rect at x = 50 of width
        // 300, x is (100 + 50 * 2) * 0.5 = 100 and w is 300 * 2 * 0.5 = 300.
        const int x = static_cast<int>(std::lround((viewport_.x + r.x * scale_) * k));
        const int y = static_cast<int>(std::lround((viewport_.y + r.y * scale_) * k));
        const int w = static_cast<int>(std::lround(r.width * scale_ * k));
        const int h = static_cast<int>(std::lround(r.height * scale_ * k));
        // The viewport stays at least 1 pixel, but the scissor may shrink to 0, so an empty rect
        // draws nothing. The scissor stays on afterwards and confines the clears in DrawPass to
        // the camera's part of the screen.
        glViewport(x, y, std::max(1, w), std::max(1, h));
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, std::max(0, w), std::max(0, h));
    }

    GLuint TextureFor(const Texture2D* t) {
        return res_.TextureFor(t, state_.tex0, cost_.stateChanges, quality_.oneLevelTextures);
    }

    // Renders the depths of the shadow casters as seen by the light, from the list already merged
    // and sorted for the camera. On return the scene target is bound again, but viewport, scissor
    // and depth function are still the shadow pass's, so DrawPass sets them afterwards.
    void DrawShadowMap(const std::vector<DrawCall>& opaque, const Matrix4x4& lightVP) {
        const auto t0 = Clock::now();
        timers_.Begin(FrameCost::Shadow);
        // Bound directly and not through BindTarget, which would overwrite the record of the
        // target to return to.
        glBindFramebuffer(GL_FRAMEBUFFER, shadow_.fbo());
        ++cost_.stateChanges;
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, shadow_.size(), shadow_.size());
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depths slightly away from the light, so that a lit surface does not
        // shadow itself through rounding. It has to be off again before the scene is drawn.
        glPolygonOffset(1.5f, 3.0f);
        UseProgram(depthProgram_);
        depthProgram_.Set("uLightViewProj", lightVP);
        for (const DrawCall& d : opaque) {
            if (!d.castShadows) continue;
            GpuMesh* g = res_.MeshFor(d.mesh);
            if (!g) continue;
            // Faces turned away from the light lie behind the ones turned to it: culling them
            // leaves the same depths at half the work.
            SetCull(!d.material || !d.material->doubleSided);
            // A mirroring matrix reverses the triangles' winding; without this the culling would
            // remove the wrong side.
            SetFrontFace(FrontFace(d.model));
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

    /// Nearest to the eye first, so that the depth test hides what lies behind before it is
    /// shaded (the sea under an island, the floor under a fighter). The distance is the eye's to
    /// the draw's world-space box; the order of equally near draws is kept.
    void SortNearFirst(std::vector<DrawCall>& draws, Vector3 eye) {
        order_.clear();
        for (std::size_t i = 0; i < draws.size(); ++i) {
            const GpuMesh* g = res_.MeshFor(draws[i].mesh);
            float dist = 0;
            if (g) {
                const Matrix4x4& m = draws[i].model;
                const Vector3 c = m.MultiplyPoint3x4(g->bounds.center), e = g->bounds.extents;
                // The world box of the transformed local box: |M| times the extents.
                const Vector3 we(std::fabs(m.m[0]) * e.x + std::fabs(m.m[4]) * e.y + std::fabs(m.m[8]) * e.z,
                                 std::fabs(m.m[1]) * e.x + std::fabs(m.m[5]) * e.y + std::fabs(m.m[9]) * e.z,
                                 std::fabs(m.m[2]) * e.x + std::fabs(m.m[6]) * e.y + std::fabs(m.m[10]) * e.z);
                // Gap per axis between eye and box, 0 within its extent: an eye at x = 10 and a
                // box centred at 2 reaching 3 leave |10 - 2| - 3 = 5. Inside the box all three are
                // 0. The squared length is enough for ordering.
                const Vector3 out(std::max(0.0f, std::fabs(eye.x - c.x) - we.x),
                                  std::max(0.0f, std::fabs(eye.y - c.y) - we.y),
                                  std::max(0.0f, std::fabs(eye.z - c.z) - we.z));
                dist = out.sqrMagnitude();
            }
            order_.emplace_back(dist, i);
        }
        std::stable_sort(order_.begin(), order_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        sorted_.clear();
        for (const auto& [dist, i] : order_) sorted_.push_back(draws[i]);
        // The swap hands the old list's storage to sorted_ for the next call, so the two buffers
        // stop growing once they are large enough.
        draws.swap(sorted_);
    }

    void DrawPass(const RenderFrame& f, const CameraPass& pass) {
        Matrix4x4 lightVP;
        // Blob shadows take the place of the shadow map, so a pass draws at most one kind.
        // FitShadow is reached only when the map is wanted and available.
        const bool shadows = !quality_.blobShadows && shadowsOk_ && FitShadow(f.light, pass, shadow_.size(), lightVP);
        opaque_ = pass.opaque;
        cost_.batchedDraws += batchers_[pass.camera].Process(opaque_);
        blobs_.clear();
        // Collected between the two merges, while the moving pieces are still separate draws;
        // after the next step several of them could share one mesh.
        if (quality_.blobShadows && f.light.present && f.light.shadows && f.light.shadowStrength > 0)
            blobShadows_[pass.camera].Collect(opaque_, blobs_);
        cost_.batchedDraws += movers_[pass.camera].Process(opaque_, quality_.lowDetailMeshes);
        SortNearFirst(opaque_, pass.position);
        if (shadows) DrawShadowMap(opaque_, lightVP);

        const auto t0 = Clock::now();
        timers_.Begin(FrameCost::Opaque);
        SetViewportAndScissor(pass.pixelRect);
        glDepthMask(GL_TRUE);
        switch (pass.clearFlags) {
            case CameraClearFlags::Skybox:  // the sky goes in after the opaque meshes
                glClear(GL_DEPTH_BUFFER_BIT);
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
        // LEQUAL lets the sky, drawn at depth 1, pass against a depth buffer cleared to 1.
        glDepthFunc(GL_LEQUAL);
        ++passStamp_;
        shadowsInPass_ = shadows;
        MeshPassUniforms& u = passUniforms_;
        u.viewProj = viewProj;
        u.lightViewProj = lightVP;
        u.shadowTexel = 1.0f / static_cast<float>(shadow_.size());
        u.lightDir = f.light.present ? f.light.direction.normalized() : Vector3(0, -1, 0);
        u.sun = f.light.present ? f.light.color * f.light.intensity : Color(0, 0, 0, 1);
        u.shadowStrength = f.light.shadowStrength;
        u.ambSky = f.ambientSky;
        u.ambEquator = f.ambientEquator;
        u.ambGround = f.ambientGround;
        u.eye = pass.position;
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadow_.texture());
        glActiveTexture(GL_TEXTURE0);
        // Forgets the previous pass. Material values may have changed since the last frame, and -1
        // matches no variant, so the first draw sends its uniforms.
        lastDrawMaterial_ = {};
        meshFeatures_ = -1;

        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        for (const DrawCall& d : opaque_) DrawMesh(d, true);
        if (pass.clearFlags == CameraClearFlags::Skybox) {
            // Behind everything (depth 1): only the pixels nothing covered are shaded.
            glDepthMask(GL_FALSE);
            SetCull(false);
            UseProgram(skyProgram_);
            skyProgram_.SetRgb("uTop", f.skyTop);
            skyProgram_.SetRgb("uHorizon", f.skyHorizon);
            glBindVertexArray(emptyVao_);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            ++cost_.drawCalls;
            glDepthMask(GL_TRUE);
        }
        timers_.End();
        cost_.cpuMs[FrameCost::Opaque] += MsSince(t0);

        const auto t1 = Clock::now();
        timers_.Begin(FrameCost::Transparent);
        glEnable(GL_BLEND);
        // Colour is mixed by source alpha, while alpha itself uses a source factor of 1 so that an
        // opaque target stays opaque: 0.25 drawn over 1 gives 0.25 + 1 * 0.75 = 1.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent draws are tested against the opaque depths but write none, so they cannot
        // cut one another out. Blob shadows come first and so lie under the other transparent
        // draws.
        glDepthMask(GL_FALSE);
        for (const DrawCall& d : blobs_) DrawMesh(d, false);
        for (const DrawCall& d : pass.transparent) DrawMesh(d, false);

        cost_.drawCalls += flat_.Particles(pass, viewProj, state_, res_, quality_.oneLevelTextures);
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
        bool operator==(const DrawMaterial& o) const {
            return material == o.material && texture == o.texture && tint == o.tint && uv.x == o.uv.x &&
                   uv.y == o.uv.y && uv.z == o.uv.z && uv.w == o.uv.w;
        }
    };

    /// The program variant a draw needs: no texture lookup for untextured materials, and in the
    /// opaque pass no discarding where no pixel can be clear, so the depth test runs first.
    int FeaturesOf(const DrawCall& d, const GpuMesh& g, const Texture2D* tex, bool opaquePass) const {
        const Material& m = *d.material;
        if (!m.lit()) {
            int f = kMeshUnlit;
            // A texture may hold clear pixels, and its alpha is not examined here, so a textured
            // draw is given the clip variant.
            if (tex) f |= kMeshTextured | kMeshClip;
            // The product is on a 0 to 255 scale, hence 0.002 * 255 = 0.51 as the limit. Full
            // alpha with minAlpha 255 gives 255 and needs no clipping; minAlpha 0 gives 0 and
            // does.
            if (!opaquePass || m.HasProperty("_Horizontal") || (m.color * d.tint).a * g.minAlpha <= 0.002f * 255)
                f |= kMeshClip;
            return f;
        }
        int f = quality_.cheapLighting ? kMeshCheap : 0;
        if (shadowsInPass_ && d.receiveShadows) f |= kMeshShadowed;
        if (tex) f |= kMeshTextured | kMeshClip;
        if (!opaquePass || m.HasProperty("_Horizontal") || (m.color * d.tint).a * g.minAlpha <= 0.002f * 255)
            f |= kMeshClip;
        return f;
    }

    void DrawMesh(const DrawCall& d, bool opaquePass) {
        GpuMesh* g = res_.MeshFor(d.mesh);
        if (!g || !d.material) return;
        const Material& m = *d.material;
        const Texture2D* tex = d.texture ? d.texture : m.mainTexture.get();
        // The shared white texture counts as no texture, which spares the lookup and can avoid the
        // clip variant.
        if (tex == Texture2D::White().get()) tex = nullptr;
        // Called before dm is compared, since switching variants clears lastDrawMaterial_ and so
        // forces the uniforms onto the new program.
        Program& p = UseMeshProgram(FeaturesOf(d, *g, tex, opaquePass));
        SetCull(!m.doubleSided);
        SetFrontFace(FrontFace(d.model));
        p.Set("uModel", d.model);
        float nm[9];
        NormalMatrix(d.model, nm);
        glUniformMatrix3fv(p.Loc("uNormalMat"), 1, GL_FALSE, nm);
        const DrawMaterial dm{&m, d.texture, d.tint, d.uvTransform};
        // Material values can change between frames but not within one: the same material with
        // the same per-draw inputs needs no new uniforms.
        if (!(dm == lastDrawMaterial_)) {
            p.Set("uColor", m.color * d.tint);
            p.Set("uGloss", Mathf::Clamp01(m.HasProperty("_Glossiness") ? m.GetFloat("_Glossiness") : 0.2f));
            p.Set("uFill", m.HasProperty("_Horizontal") ? m.GetFloat("_Horizontal") : 2.0f);
            p.Set("uEmission", Mathf::Clamp01(m.GetFloat("_Emission")));
            Vector4 uv = d.uvTransform;
            if (!d.texture) {
                // The material's tiling applies to its own texture only. With tiling 2 and offset
                // 0.5, a draw transform of scale 1 and offset 0 becomes 2 and 0.5; a texture given
                // by the draw uses its transform unchanged.
                uv = Vector4(uv.x * m.mainTextureScale.x, uv.y * m.mainTextureScale.y, uv.z + m.mainTextureOffset.x,
                             uv.w + m.mainTextureOffset.y);
            }
            p.Set("uUvTransform", uv);
            lastDrawMaterial_ = dm;
            ++cost_.stateChanges;
        }
        if (tex) TextureFor(tex);
        glBindVertexArray(g->vao);
        glDrawElements(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr);
        ++cost_.drawCalls;
    }

    void Draw2D(const DrawList2D& list) {
        if (list.commands().empty()) return;
        const auto t0 = Clock::now();
        timers_.Begin(FrameCost::Ui);
        SetViewportAndScissor(Rect(0, 0, screenW_, screenH_));
        cost_.drawCalls +=
            flat_.Ui(list, Vector2(screenW_, screenH_), viewport_, scale_, state_, res_, quality_.oneLevelTextures);
        timers_.End();
        cost_.cpuMs[FrameCost::Ui] += MsSince(t0);
    }

    Window& window_;
    RenderQuality quality_;
    int maxSamples_ = 0;
    /// The frame's values every mesh program variant gets once per camera pass.
    struct MeshPassUniforms {
        Matrix4x4 viewProj, lightViewProj;
        float shadowTexel = 0, shadowStrength = 0;
        Vector3 lightDir, eye;
        Color sun, ambSky, ambEquator, ambGround;
    };
    Program meshPrograms_[kMeshVariants];
    int meshStamp_[kMeshVariants] = {};
    int passStamp_ = 0, meshFeatures_ = -1;
    bool shadowsInPass_ = false;
    MeshPassUniforms passUniforms_;
    Program depthProgram_, skyProgram_;
    GlResources res_;
    GlFlatDraws flat_;
    GlState state_;
    GLuint emptyVao_ = 0;
    GlShadowMap shadow_;
    GlTargets targets_;
    GlTimers timers_;
    bool shadowsOk_ = false, direct_ = false;
    FrameCost cost_;
    GLuint currentFbo_ = 0;
    float targetScale_ = 1;
    DrawMaterial lastDrawMaterial_;
    std::unordered_map<const Camera*, StaticBatcher> batchers_;
    std::vector<DrawCall> opaque_;
    // One per camera, because a DynamicBatcher's merged meshes last only until its next Process
    // call.
    std::unordered_map<const Camera*, DynamicBatcher> movers_;
    std::vector<std::pair<float, std::size_t>> order_;
    std::vector<DrawCall> sorted_;
    std::unordered_map<const Camera*, BlobShadows> blobShadows_;
    std::vector<DrawCall> blobs_;
    int drawW_ = 0, drawH_ = 0;
    Rect viewport_;
    float screenW_ = 0, screenH_ = 0, scale_ = 1;
};

}  // namespace

// The GL context must be current on the calling thread, because the constructor already queries
// the driver and builds programs.
std::unique_ptr<RenderBackend> CreateGlBackend(Window& window, int msaaSamples) {
    return std::make_unique<GlBackend>(window, msaaSamples);
}

}  // namespace engine
