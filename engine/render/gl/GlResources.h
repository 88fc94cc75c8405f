#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/render/gl/GlProgram.h"

namespace engine {
class Mesh;
class Texture2D;
}  // namespace engine

namespace engine::gl {

/// A mesh as the GL has it, with what the draw order and the shader choice need to know.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    std::uint64_t version = 0;
    /// Local-space bounds of the vertices.
    Bounds bounds;
    /// The lowest vertex-colour alpha (255 without vertex colours).
    std::uint8_t minAlpha = 255;
};

/// The GL copies of meshes and textures, uploaded when first drawn or changed and freed when the
/// engine's objects go (their release hooks), keyed by the objects' ids.
class GlResources {
public:
    GlResources();
    ~GlResources();
    GlResources(const GlResources&) = delete;
    GlResources& operator=(const GlResources&) = delete;

    /// Frees what went since the last call.
    void FreeDead();
    /// The mesh's buffers, uploaded if it changed; null for an empty mesh.
    GpuMesh* MeshFor(const Mesh* m);
    /// The GL texture of `t` (white when null), uploaded if it changed and left bound on the
    /// active unit when it had to be; `bound` is what the caller has bound there (updated).
    /// `oneLevel` reads smooth textures with one bilinear lookup in the full-size level instead of
    /// blending two mipmap levels (the cheap tiers: half the texture work of a software rasterizer).
    GLuint TextureFor(const Texture2D* t, GLuint& bound, int& stateChanges, bool oneLevel);

private:
    struct Texture {
        GpuTexture gl;
        bool oneLevel = false;
    };
    static void FreeMesh(GpuMesh& m);

    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::unordered_map<std::uint64_t, Texture> textures_;
    std::vector<std::uint64_t> deadTextures_, deadMeshes_;
    std::vector<MeshVertex> verts_;
    std::vector<std::uint32_t> idx_;
};

}  // namespace engine::gl
