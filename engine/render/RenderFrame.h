#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/render/FrameCost.h"
#include "engine/render/RenderQuality.h"

namespace engine {

class Camera;
class DrawList2D;
class Material;
class Mesh;
class ParticleSystem;
class Renderer;
class Texture2D;

/// What the camera clears before drawing.
enum class CameraClearFlags : std::uint8_t {
    /// The soft sky gradient of RenderSettings.
    Skybox,
    SolidColor,
    /// Keeps the colour, clears depth (an overlay camera).
    Depth,
    Nothing,
};

/// One mesh to draw with one material.
struct DrawCall {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    Matrix4x4 model;
    /// Multiplies the material colour (a sprite renderer's colour).
    Color tint = Color::white();
    /// Replaces the material's main texture when set (a sprite's texture).
    const Texture2D* texture = nullptr;
    /// Texture coordinate transform: uv * (x, y) + (z, w).
    Vector4 uvTransform{1, 1, 0, 0};
    bool castShadows = true;
    bool receiveShadows = true;
    int sortingOrder = 0;
    const Renderer* renderer = nullptr;
    /// Distance along the camera's forward axis (for sorting transparent draws).
    float viewDepth = 0;
};

/// One particle as a camera-facing square.
struct Billboard {
    Vector3 position;
    float size = 1;           ///< side length, world units
    float rotation = 0;       ///< degrees about the view axis
    Color32 color;
};

/// The live particles of one system.
struct ParticleDraw {
    const ParticleSystem* system = nullptr;
    const Texture2D* texture = nullptr;  ///< null: the soft round default
    bool additive = false;
    int sortingOrder = 0;
    std::vector<Billboard> particles;
};

/// The directional light of the frame.
struct LightInfo {
    bool present = false;
    Vector3 direction{0.3f, -1, 0.4f};  ///< the way the light travels (unit)
    Color color = Color::white();
    float intensity = 1;
    bool shadows = true;
    float shadowStrength = 0.6f;
};

/// Everything one camera draws.
struct CameraPass {
    const Camera* camera = nullptr;
    Matrix4x4 view, projection;
    Vector3 position, forward;
    bool orthographic = false;
    /// Logical screen pixels (origin bottom-left).
    Rect pixelRect;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color background;
    std::vector<DrawCall> opaque;       ///< in renderer order
    std::vector<DrawCall> transparent;  ///< back to front
    std::vector<ParticleDraw> particles;
};

/// A frame as the backend receives it: cameras in depth order, then the 2D list on top.
struct RenderFrame {
    int screenWidth = 0, screenHeight = 0;
    LightInfo light;
    Color ambientSky, ambientEquator, ambientGround;
    Color skyTop, skyHorizon;
    std::vector<CameraPass> passes;
    const DrawList2D* ui = nullptr;
};

/// Where frames go: the GL backend (window) or the null backend (headless, draws nothing).
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* name() const = 0;
    virtual void Render(const RenderFrame& frame) = 0;
    /// The drawn image, RGBA8, top row first; false when there is nothing to read (null backend).
    virtual bool ReadPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) { return false; }
    /// Shows the last drawn picture again (a paused window); false when there is none.
    virtual bool RepaintLast() { return false; }
    /// How frames are drawn from the next one on (the null backend only remembers it).
    virtual void SetQuality(const RenderQuality& quality) { quality_ = quality; }
    virtual const RenderQuality& quality() const { return quality_; }
    /// Where the last frame went, by pass (all zero for the null backend).
    virtual const FrameCost& lastCost() const { return cost_; }

private:
    RenderQuality quality_;
    FrameCost cost_;
};

}  // namespace engine
