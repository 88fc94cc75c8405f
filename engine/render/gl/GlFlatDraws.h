#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/RenderFrame.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/GlState.h"

namespace engine {
class DrawList2D;
}

namespace engine::gl {

/// What is drawn from vertices streamed each frame: the particles as camera-facing squares and
/// the 2D list (plain quads and distance-field text, each with a program of its own).
class GlFlatDraws {
public:
    GlFlatDraws();
    ~GlFlatDraws();
    GlFlatDraws(const GlFlatDraws&) = delete;
    GlFlatDraws& operator=(const GlFlatDraws&) = delete;

    /// The pass's particles (blending on, depth writes off). `oneLevel` as for
    /// `GlResources::TextureFor`. Returns the draw calls made.
    int Particles(const CameraPass& pass, const Matrix4x4& viewProj, GlState& state, GlResources& res, bool oneLevel);
    /// The 2D list over a `screen`-sized logical screen shown in `viewport` (device pixels,
    /// `scale` of them per logical pixel); the viewport must be set. Returns the draw calls made.
    int Ui(const DrawList2D& list, Vector2 screen, const Rect& viewport, float scale, GlState& state, GlResources& res,
           bool oneLevel);

private:
    Program particleProgram_, program2d_, programSdf_;
    GLuint dynVao_ = 0, dynVbo_ = 0, dynIbo_ = 0, particleVao_ = 0, particleVbo_ = 0, particleIbo_ = 0;
    std::vector<ParticleVertex> particleVerts_;
    std::vector<std::uint32_t> particleIdx_;
};

}  // namespace engine::gl
