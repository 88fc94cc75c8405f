#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class Camera;
class Light;
class ParticleSystem;
class Renderer;

/// Draws each frame in the render phase: steps the particle systems, then draws every enabled
/// camera in depth order (its renderers and particles), then the 2D list on top; then takes a
/// requested screenshot and clears the 2D list.
///
/// The UI fills `drawList()` before this system's OnRender (earlier phases, or OnRender with a
/// priority below `kPriority`). Without a window the null backend draws nothing, but the frame
/// (`lastFrame()`) and the 2D list (`lastDrawList()`) are kept for inspection.
class RenderSystem : public EngineSystem {
public:
    static constexpr int kPriority = 1000;

    RenderSystem();
    ~RenderSystem() override;

    /// The current engine's render system, created (with the null backend) on first use.
    static RenderSystem& Get();
    /// The current engine's render system, or null when there is none (or no engine).
    static RenderSystem* Find();

    int priority() const override { return kPriority; }
    void OnRender() override;

    /// Replaces the backend (the window installs the GL one). Null restores the null backend.
    void SetBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend& backend() { return *backend_; }
    /// Whether frames reach a real surface (false with the null backend).
    bool hasSurface() const { return hasSurface_; }
    /// Whether frames are drawn at all (default true). A headless run that nobody watches turns it
    /// off (`wobbet --headless`): particles still step, but no frame and no 2D list is built, and
    /// the UI skips its drawing. A screenshot request draws its frame regardless.
    bool drawing() const { return drawing_; }
    void SetDrawing(bool on) { drawing_ = on; }

    /// The player's choice of picture quality (default auto); a window's frame driver follows it
    /// from the next frame on, and the backend reports what it draws with (`backend().quality()`).
    QualityMode qualityMode() const { return qualityMode_; }
    void SetQualityMode(QualityMode mode) { qualityMode_ = mode; }

    /// The 2D list of the frame being built.
    DrawList2D& drawList() { return drawList_; }
    /// The 2D list drawn by the last frame (for inspection: its texture pointers may outlive
    /// textures freed at the end of that frame).
    const DrawList2D& lastDrawList() const { return lastDrawList_; }
    /// The last frame as handed to the backend. Its pointers (meshes, materials, cameras) are
    /// valid until those objects are destroyed.
    const RenderFrame& lastFrame() const { return lastFrame_; }
    /// Frames drawn so far.
    long framesRendered() const { return framesRendered_; }

    /// Writes a PNG of the window at the end of this frame's drawing (read before the buffer
    /// swap). Headless there is no picture: a warning is logged and `onScreenshot` reports false.
    void RequestScreenshot(std::string path);
    bool screenshotPending() const { return !screenshotPath_.empty(); }
    /// Raised after a screenshot attempt with the path and whether the file was written.
    Event<const std::string&, bool> onScreenshot;

    /// Shows the last drawn picture again without drawing (a paused window that needs
    /// repainting); false when the backend has none.
    bool Redraw();

    /// Builds the frame a render would hand to the backend now (no particle step).
    RenderFrame BuildFrame(const DrawList2D* ui) const;

    // Registration (components call these from attach/detach).
    void Register(Renderer* r);
    void Unregister(Renderer* r);
    void Register(Camera* c);
    void Unregister(Camera* c);
    void Register(Light* l);
    void Unregister(Light* l);
    void Register(ParticleSystem* p);
    void Unregister(ParticleSystem* p);
    const std::vector<Renderer*>& renderers() const { return renderers_; }
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Light*>& lights() const { return lights_; }
    const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }

private:
    void TakeScreenshot();

    std::unique_ptr<RenderBackend> backend_;
    bool hasSurface_ = false;
    DrawList2D drawList_, lastDrawList_;
    RenderFrame lastFrame_;
    long framesRendered_ = 0;
    bool drawing_ = true;
    QualityMode qualityMode_ = QualityMode::Auto;
    std::string screenshotPath_;
    std::vector<Renderer*> renderers_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<ParticleSystem*> particles_;
};

/// Writes RGBA8 pixels (top row first) as a PNG; false on failure.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace engine
