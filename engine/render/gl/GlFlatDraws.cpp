/*
 * Draws the geometry that is rebuilt on the CPU and streamed to GL: particle squares turned to the
 * camera, and the clipped commands of a 2D list. Both paths upload through `UploadGeometry`,
 * describe the layout with `VertexAttribute` while the vertex array is still bound, pick a texture
 * through `GlResources`, and draw. They share the caller's `GlState`, which tracks the program,
 * culling and bound texture, while blending and depth writes are set by direct GL calls.
 * `Particles` leaves blending on and depth writes off once it has drawn; `Ui` puts both back.
 */
#include "engine/render/gl/GlFlatDraws.h"

#include <cmath>
#include <cstddef>

#include "engine/render/DrawList2D.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/gl/GlShaders.h"

namespace engine::gl {

// Needs a current GL context. The plain and distance-field programs share one vertex shader, so a
// single vertex array serves both.
GlFlatDraws::GlFlatDraws() {
    particleProgram_.Build(kParticleVs, kParticleFs);
    program2d_.Build(k2dVs, k2dFs);
    programSdf_.Build(k2dVs, k2dSdfFs);
    glGenVertexArrays(1, &dynVao_);
    glGenBuffers(1, &dynVbo_);
    glGenBuffers(1, &dynIbo_);
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glGenBuffers(1, &particleIbo_);
}

GlFlatDraws::~GlFlatDraws() {
    GLuint vaos[2] = {dynVao_, particleVao_};
    glDeleteVertexArrays(2, vaos);
    GLuint bufs[4] = {dynVbo_, dynIbo_, particleVbo_, particleIbo_};
    glDeleteBuffers(4, bufs);
    for (Program* p : {&particleProgram_, &program2d_, &programSdf_}) p->Release();
}

int GlFlatDraws::Particles(const CameraPass& pass, const Matrix4x4& viewProj, GlState& state, GlResources& res,
                           bool oneLevel) {
    // Leaves before any GL state is touched.
    if (pass.particles.empty()) return 0;
    int draws = 0;
    // Camera right and up in world space: the first two rows of the view rotation.
    const Vector3 right(pass.view.at(0, 0), pass.view.at(0, 1), pass.view.at(0, 2));
    const Vector3 up(pass.view.at(1, 0), pass.view.at(1, 1), pass.view.at(1, 2));
    state.UseProgram(particleProgram_);
    particleProgram_.Set("uViewProj", viewProj);
    particleProgram_.Set("uTex", 0);
    state.SetCull(false);
    // Particles overlap with soft edges; writing depth would let a near one cut out those drawn
    // after it.
    glDepthMask(GL_FALSE);
    for (const ParticleDraw& pd : pass.particles) {
        if (pd.particles.empty()) continue;
        particleVerts_.clear();
        particleIdx_.clear();
        for (const Billboard& b : pd.particles) {
            const float h = b.size * 0.5f;
            // A rotation of 90 degrees gives c = 0 and s = 1, so the square's right side points
            // along the camera's up: a counterclockwise turn on screen.
            const float a = b.rotation * Mathf::Deg2Rad, c = std::cos(a), s = std::sin(a);
            const Vector3 r = (right * c + up * s) * h, u = (up * c - right * s) * h;
            const Vector3 corners[4] = {b.position - r - u, b.position - r + u, b.position + r + u, b.position + r - u};
            const float uvs[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            // Indices count from the square's first vertex: the second square has base 4 and gets
            // 4, 5, 6 and 4, 6, 7.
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
        // Additive particles add their alpha-weighted colour to what is there. The others blend
        // over it, with separate alpha factors so coverage adds up: alpha 0.5 over 0 stores 0.5,
        // not 0.25.
        if (pd.additive)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // The soft dot is chosen here because `TextureFor` would turn null into plain white.
        res.TextureFor(pd.texture ? pd.texture : ProceduralTextures::SoftDot().get(), state.tex0, *state.changes,
                       oneLevel);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(particleIdx_.size()), GL_UNSIGNED_INT, nullptr);
        ++draws;
    }
    // The index buffer binding belongs to the vertex array, so unbinding keeps later buffer binds
    // from changing it.
    glBindVertexArray(0);
    return draws;
}

int GlFlatDraws::Ui(const DrawList2D& list, Vector2 screen, const Rect& viewport, float scale, GlState& state,
                    GlResources& res, bool oneLevel) {
    int draws = 0;
    const Rect full(0, 0, screen.x, screen.y);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    state.SetCull(false);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The plain program comes last so that it is the one in use when the loop below starts with
    // mode 0.
    for (Program* p : {&programSdf_, &program2d_}) {
        state.UseProgram(*p);
        p->Set("uScreen", screen);
        p->Set("uTex", 0);
    }
    UploadGeometry(dynVao_, dynVbo_, dynIbo_, list.vertices(), list.indices(), GL_STREAM_DRAW);
    VertexAttribute(0, 2, GL_FLOAT, sizeof(Vertex2D), offsetof(Vertex2D, position));
    VertexAttribute(1, 2, GL_FLOAT, sizeof(Vertex2D), offsetof(Vertex2D, uv));
    VertexAttribute(2, 4, GL_UNSIGNED_BYTE, sizeof(Vertex2D), offsetof(Vertex2D, color));
    int mode = 0;
    float threshold = -1;
    for (const DrawCommand2D& c : list.commands()) {
        if (c.indexCount == 0) continue;
        // Clips are cut to the logical screen; one that ends up empty costs no draw call.
        const Rect clip = c.clipped ? IntersectRects(c.clip, full) : full;
        if (clip.width <= 0 || clip.height <= 0) continue;
        // Rounds outwards so partly covered pixels stay in. With viewport.x 10, scale 1.5 and a
        // clip from 5 to 15, the edges 17.5 and 32.5 become 17 and 33, a width of 16.
        const int x0 = static_cast<int>(std::floor(viewport.x + clip.x * scale));
        const int y0 = static_cast<int>(std::floor(viewport.y + clip.y * scale));
        const int x1 = static_cast<int>(std::ceil(viewport.x + clip.xMax() * scale));
        const int y1 = static_cast<int>(std::ceil(viewport.y + clip.yMax() * scale));
        glScissor(x0, y0, x1 - x0, y1 - y0);
        const int m = c.mode == DrawMode2D::DistanceField ? 1 : 0;
        // Plain quads and distance-field text draw with programs of their own: the plain one is
        // simple enough for the software rasterizer's fast path.
        if (m != mode) state.UseProgram((mode = m) == 1 ? programSdf_ : program2d_);
        // The threshold is sent only when it differs from the last one sent; the uniform keeps its
        // value while the plain program is in use.
        if (m == 1 && c.threshold != threshold) programSdf_.Set("uThreshold", threshold = c.threshold);
        res.TextureFor(c.texture, state.tex0, *state.changes, oneLevel);
        // The offset is in bytes, four per index: firstIndex 6 starts at byte 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(c.firstIndex) * 4));
        ++draws;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    return draws;
}

}  // namespace engine::gl
