#pragma once
#include <string>

namespace engine {

/// The renderer's cost steps, cheapest first. `High` is the full look; each step below gives up
/// one expensive thing: multisampling, then the filtered shadows, specular and rim light and a
/// sharper shadow map, then resolution of the 3D scene (the UI is always drawn at full size).
enum class QualityTier { Lowest = 0, Low = 1, Medium = 2, High = 3 };

/// What the player chose: a fixed look, or `Auto`, which steps between the tiers to hold the
/// frame rate.
enum class QualityMode { Auto, High, Low };

/// How the renderer draws a frame.
struct RenderQuality {
    QualityTier tier = QualityTier::High;
    /// Multisampling of the 3D scene and the UI (0 = none; clamped to what the GL offers).
    int msaaSamples = 4;
    /// Side of the square shadow map, texels.
    int shadowMapSize = 2048;
    /// One shadow tap and diffuse light only (no specular, rim or dithering).
    bool cheapLighting = false;
    /// Smooth textures (the UI's, particles') read with one bilinear lookup in their full-size
    /// level instead of a blend of two mipmap levels.
    bool oneLevelTextures = false;
    /// Soft dark patches under the small things that move instead of the shadow map.
    bool blobShadows = false;
    /// Moving round shapes (the fighters' limbs) drawn with their lighter stand-ins
    /// (`Mesh::lowDetail`).
    bool lowDetailMeshes = false;
    /// The 3D scene's resolution as a fraction of the window's (0.25..1), scaled up to it.
    float sceneScale = 1.0f;
    /// At most this many pixels of 3D scene (0: no limit): a larger window gets a smaller
    /// `sceneScale`, so that a cheap tier costs about the same at any window size.
    int maxScenePixels = 0;

    /// The scene scale for a `width` x `height` drawable.
    float SceneScaleFor(int width, int height) const;

    static RenderQuality ForTier(QualityTier tier);
    friend bool operator==(const RenderQuality&, const RenderQuality&) = default;
};

/// The tier a fixed mode draws with (`Auto` starts at `High`).
QualityTier TierOf(QualityMode mode);
const char* ToString(QualityMode mode);
const char* ToString(QualityTier tier);
/// "auto", "high" or "low"; false for anything else.
bool ParseQualityMode(const std::string& text, QualityMode& out);

}  // namespace engine
