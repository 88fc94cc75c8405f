/*
 * Creates and frees the framebuffers for shadows and for the frame's scene, UI and final picture.
 * Ensure picks a layout from the scale, sample count and direct flag, and falls back to a simpler
 * one when the GL refuses. The framebuffer names handed out may be equal to each other or 0, while
 * the Target structs own the GL objects behind them.
 */
#include "engine/render/gl/GlTargets.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"

namespace engine::gl {

// On failure the objects and the size are kept until the next Resize or the destructor. Either way
// it leaves framebuffer 0 bound and no 2D texture on the active unit.
bool GlShadowMap::Resize(int size) {
    Free();
    size_ = size;
    glGenTextures(1, &tex_);
    glBindTexture(GL_TEXTURE_2D, tex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Comparison mode is what lets a sampler2DShadow read this texture: a lookup gives 1 where the
    // reference depth is not beyond the stored one. Linear filtering then blends comparison
    // results, not depths.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex_, 0);
    // With no colour attachment, draw and read buffers must be off, or GL 3.3 reports the
    // framebuffer incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    return ok;
}

void GlShadowMap::Free() {
    if (tex_) glDeleteTextures(1, &tex_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    tex_ = fbo_ = 0;
    size_ = 0;
}

// Expects an empty `t`, because the names in it are overwritten. On failure the objects made so
// far stay in `t` for the caller to pass to FreeTarget. The new framebuffer is left bound.
bool GlTargets::Make(Target& t, int w, int h, int samples, bool withDepth) {
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glGenRenderbuffers(1, &t.color);
    glBindRenderbuffer(GL_RENDERBUFFER, t.color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
    if (withDepth) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return ok;
}

void GlTargets::FreeTarget(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    GLuint rbs[2] = {t.color, t.depth};
    // Deleting the name 0 is ignored by the GL, so targets without depth need no separate case.
    glDeleteRenderbuffers(2, rbs);
    t = Target{};
}

void GlTargets::Free() {
    FreeTarget(ms_);
    FreeTarget(scene_);
    FreeTarget(image_);
    sceneFbo_ = drawFbo_ = imageFbo_ = 0;
    width_ = height_ = sceneW_ = sceneH_ = samples_ = 0;
    wantSamples_ = -1;
    wantScale_ = -1;
    direct_ = false;
}

// Compares against the requested values, not the obtained ones, so a fallback is not retried every
// frame. If 8 samples are refused, wantSamples_ stays 8 while samples_ is 0, and the same request
// returns at once.
void GlTargets::Ensure(int width, int height, int samples, float sceneScale, bool direct) {
    if (ready() && width_ == width && height_ == height && wantSamples_ == samples && wantScale_ == sceneScale &&
        direct_ == direct)
        return;
    // Free also clears the remembered request, so it has to run before the new one is stored.
    Free();
    direct_ = direct;
    wantSamples_ = samples;
    wantScale_ = sceneScale;
    width_ = width;
    height_ = height;
    const float s = std::clamp(sceneScale, 0.25f, 1.0f);
    // Scales from 0.999 up count as full size, which keeps multisampling available. At 0.5, 1280 x
    // 720 becomes 640 x 360, and tiny windows keep at least one pixel a side.
    const bool scaled = s < 0.999f;
    sceneW_ = scaled ? std::max(1, static_cast<int>(std::lround(width * s))) : width;
    sceneH_ = scaled ? std::max(1, static_cast<int>(std::lround(height * s))) : height;
    if (scaled) {
        // Scene small and single-sampled, UI and picture at full size in one target.
        if (direct && Make(scene_, sceneW_, sceneH_, 0, true)) {
            sceneFbo_ = scene_.fbo;
            drawFbo_ = imageFbo_ = 0;
            return;
        }
        if (!direct && Make(scene_, sceneW_, sceneH_, 0, true) && Make(image_, width, height, 0, false)) {
            sceneFbo_ = scene_.fbo;
            drawFbo_ = imageFbo_ = image_.fbo;
            return;
        }
        // One of the two targets may have succeeded. Both go before the full-size path below,
        // which calls Make on image_ again.
        FreeTarget(scene_);
        FreeTarget(image_);
        sceneW_ = width;
        sceneH_ = height;
    }
    if (direct) {
        if (samples > 0 && Make(ms_, width, height, samples, true)) {
            sceneFbo_ = drawFbo_ = ms_.fbo;
            samples_ = samples;
        } else {
            FreeTarget(ms_);
            // Without multisampling, direct drawing needs no target of its own: 0 is the window's
            // framebuffer.
            sceneFbo_ = drawFbo_ = 0;
        }
        imageFbo_ = 0;
        return;
    }
    if (samples > 0 && Make(ms_, width, height, samples, true) && Make(image_, width, height, 0, false)) {
        sceneFbo_ = drawFbo_ = ms_.fbo;
        imageFbo_ = image_.fbo;
        samples_ = samples;
        return;
    }
    FreeTarget(ms_);
    FreeTarget(image_);
    // The last resort carries depth, because this one target serves as scene, draw and image
    // target at once.
    if (!Make(image_, width, height, 0, true)) Debug::LogError("render: cannot create the frame target");
    sceneFbo_ = drawFbo_ = imageFbo_ = image_.fbo;
}

}  // namespace engine::gl
