/*
 * Keeps GL copies of textures and meshes, keyed by the id of the engine object, and uploads one
 * when it is asked for and its version differs from the copy's. Release hooks only queue the ids
 * of objects that have gone; `FreeDead` later deletes their GL names and entries. `TextureFor`
 * also binds the texture, sharing the caller's record of what is bound, while `MeshFor` returns an
 * entry ready to draw.
 */
#include "engine/render/gl/GlResources.h"

#include <algorithm>

#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"

namespace engine::gl {

GlResources::GlResources() {
    Texture2D::SetReleaseHook([this](std::uint64_t id) { deadTextures_.push_back(id); });
    Mesh::SetReleaseHook([this](std::uint64_t id) { deadMeshes_.push_back(id); });
}

GlResources::~GlResources() {
    // The hooks capture `this`, so they must be gone before the object is.
    Texture2D::SetReleaseHook(nullptr);
    Mesh::SetReleaseHook(nullptr);
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.gl.id);
    for (auto& [id, m] : meshes_) FreeMesh(m);
}

void GlResources::FreeMesh(GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
}

void GlResources::FreeDead() {
    for (std::uint64_t id : deadTextures_) {
        auto it = textures_.find(id);
        // An object that was never drawn has no entry here, and its id is simply dropped.
        if (it != textures_.end()) {
            glDeleteTextures(1, &it->second.gl.id);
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

GLuint GlResources::TextureFor(const Texture2D* t, GLuint& bound, int& stateChanges, bool oneLevel) {
    if (!t) t = Texture2D::White().get();
    Texture& tex = textures_[t->id()];
    GpuTexture& g = tex.gl;
    if (g.id == 0) glGenTextures(1, &g.id);
    // `bound` must match what the active texture unit really holds, or a needed bind would be
    // skipped. Only real binds count as state changes.
    if (bound != g.id) {
        glBindTexture(GL_TEXTURE_2D, g.id);
        bound = g.id;
        ++stateChanges;
    }
    if (g.version != t->version()) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // A new size needs new storage; at the same size the pixels are replaced in place.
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
        // Point textures get no mipmaps, so their filter must not ask for any: GL treats a texture
        // with missing levels as incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
        const GLint wrap = t->wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        if (!point) glGenerateMipmap(GL_TEXTURE_2D);
        g.version = t->version();
        // The upload has just set the mipmapped filter, so the flag is reset to match and the
        // check below can switch it again.
        tex.oneLevel = false;
    }
    // Touches the filter only when the wanted mode changes. Point textures already read a single
    // level.
    if (tex.oneLevel != oneLevel && t->filterMode != FilterMode::Point) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, oneLevel ? GL_LINEAR : GL_LINEAR_MIPMAP_LINEAR);
        tex.oneLevel = oneLevel;
    }
    return g.id;
}

GpuMesh* GlResources::MeshFor(const Mesh* m) {
    // Null tells the caller there is nothing to draw.
    if (!m || m->vertices.empty() || m->triangles.empty()) return nullptr;
    GpuMesh& g = meshes_[m->id()];
    if (g.version == m->version()) return &g;
    if (g.vao == 0) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    const std::size_t n = m->vertices.size();
    verts_.resize(n);
    std::uint8_t minAlpha = 255;
    for (std::size_t i = 0; i < n; ++i) {
        MeshVertex& v = verts_[i];
        const Vector3 p = m->vertices[i];
        // Attribute lists may be shorter than the vertex list; the gaps get an up normal, zero uv
        // and opaque white.
        const Vector3 nn = i < m->normals.size() ? m->normals[i] : Vector3::up();
        const Vector2 uv = i < m->uvs.size() ? m->uvs[i] : Vector2();
        const Color32 c = i < m->colors.size() ? m->colors[i] : Color32(255, 255, 255, 255);
        // Ends as the lowest vertex alpha: 255 means every vertex is opaque.
        minAlpha = std::min(minAlpha, c.a);
        v = {{p.x, p.y, p.z}, {nn.x, nn.y, nn.z}, {uv.x, uv.y}, {c.r, c.g, c.b, c.a}};
    }
    // Indices past the vertex list would read out of bounds: drop those triangles.
    idx_.clear();
    idx_.reserve(m->triangles.size());
    // Leftover indices that don't fill a triangle are ignored: with 7 indices the loop runs at 0
    // and 3, then stops.
    for (std::size_t i = 0; i + 2 < m->triangles.size(); i += 3) {
        if (m->triangles[i] < n && m->triangles[i + 1] < n && m->triangles[i + 2] < n) {
            idx_.insert(idx_.end(), {m->triangles[i], m->triangles[i + 1], m->triangles[i + 2]});
        }
    }
    UploadGeometry(g.vao, g.vbo, g.ibo, verts_, idx_, GL_STATIC_DRAW);
    VertexAttribute(0, 3, GL_FLOAT, sizeof(MeshVertex), offsetof(MeshVertex, pos));
    VertexAttribute(1, 3, GL_FLOAT, sizeof(MeshVertex), offsetof(MeshVertex, normal));
    VertexAttribute(2, 2, GL_FLOAT, sizeof(MeshVertex), offsetof(MeshVertex, uv));
    VertexAttribute(3, 4, GL_UNSIGNED_BYTE, sizeof(MeshVertex), offsetof(MeshVertex, color));
    glBindVertexArray(0);
    // Counts the indices kept, not those in the mesh, so a draw stays within the uploaded buffer.
    // It can be 0 if every triangle was dropped.
    g.count = static_cast<GLsizei>(idx_.size());
    // Marks the copy as current, so calls until the next version change return early.
    g.version = m->version();
    g.bounds = m->bounds();
    g.minAlpha = minAlpha;
    return &g;
}

}  // namespace engine::gl
