#pragma once
#include "engine/render/gl/GlProgram.h"

namespace engine::gl {

/// The square depth texture the sun's shadows are drawn into.
class GlShadowMap {
public:
    GlShadowMap() = default;
    ~GlShadowMap() { Free(); }
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;
    /// (Re)creates the map at `size` texels a side; false when the GL cannot draw into it.
    bool Resize(int size);
    GLuint fbo() const { return fbo_; }
    GLuint texture() const { return tex_; }
    int size() const { return size_; }

private:
    void Free();
    GLuint tex_ = 0, fbo_ = 0;
    int size_ = 0;
};

/// The off-screen targets a frame is drawn into. The 3D scene goes into the scene target (the
/// window's size times the scene scale; multisampled when asked and drawn at full size), the UI
/// into the draw target at the window's size, and the picture ends in the image target, which
/// is copied to the window and read for screenshots. Targets that would be the same are one.
/// `direct` targets end in the window itself (framebuffer 0): one full-size copy less a frame,
/// which on a software rasterizer costs as much as a third of the drawing.
class GlTargets {
public:
    GlTargets() = default;
    ~GlTargets() { Free(); }
    GlTargets(const GlTargets&) = delete;
    GlTargets& operator=(const GlTargets&) = delete;

    /// Makes targets for a `width` x `height` drawable; `samples` of multisampling (0 = none;
    /// dropped when the scene is scaled, since a multisampled picture cannot be scaled up in one
    /// copy); `sceneScale` in 0.25..1.
    void Ensure(int width, int height, int samples, float sceneScale, bool direct);
    /// Forgets the targets: the next `Ensure` makes them again.
    void Invalidate() { Free(); }

    /// Whether `Ensure` has made the targets.
    bool ready() const { return width_ > 0; }
    /// The picture is in the window's back buffer (the image target is framebuffer 0).
    bool direct() const { return direct_; }
    GLuint sceneFbo() const { return sceneFbo_; }
    GLuint drawFbo() const { return drawFbo_; }
    GLuint imageFbo() const { return imageFbo_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int sceneWidth() const { return sceneW_; }
    int sceneHeight() const { return sceneH_; }
    /// Scene target pixels per drawable pixel.
    float sceneScale() const { return width_ > 0 ? static_cast<float>(sceneW_) / static_cast<float>(width_) : 1.0f; }
    int samples() const { return samples_; }

private:
    struct Target {
        GLuint fbo = 0, color = 0, depth = 0;
    };
    static bool Make(Target& t, int w, int h, int samples, bool withDepth);
    static void FreeTarget(Target& t);
    void Free();

    Target ms_, scene_, image_;
    GLuint sceneFbo_ = 0, drawFbo_ = 0, imageFbo_ = 0;
    int width_ = 0, height_ = 0, sceneW_ = 0, sceneH_ = 0, samples_ = 0;
    bool direct_ = false;
    int wantSamples_ = -1;
    float wantScale_ = -1;
};

}  // namespace engine::gl
