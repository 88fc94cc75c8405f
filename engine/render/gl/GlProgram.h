#pragma once
// GL-side helpers of the renderer: programs with cached uniform locations, geometry upload and
// the vertex layouts. Included only by the GL backend's own units.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine::gl {

/// Compiles one shader stage; a failure is logged and the stage returned anyway.
GLuint Compile(GLenum type, const char* src);

/// A linked program. Uniform names are string literals: their locations are cached by address,
/// so setting a uniform costs no string work per draw.
struct Program {
    GLuint id = 0;
    std::unordered_map<const char*, GLint> locations;
    void Build(const char* vs, const char* fs);
    void Release();
    GLint Loc(const char* name) {
        auto it = locations.find(name);
        if (it != locations.end()) return it->second;
        GLint l = glGetUniformLocation(id, name);
        locations.emplace(name, l);
        return l;
    }
    void Set(const char* n, int v) { glUniform1i(Loc(n), v); }
    void Set(const char* n, float v) { glUniform1f(Loc(n), v); }
    void Set(const char* n, Vector2 v) { glUniform2f(Loc(n), v.x, v.y); }
    void Set(const char* n, Vector3 v) { glUniform3f(Loc(n), v.x, v.y, v.z); }
    void Set(const char* n, Color c) { glUniform4f(Loc(n), c.r, c.g, c.b, c.a); }
    void SetRgb(const char* n, Color c) { glUniform3f(Loc(n), c.r, c.g, c.b); }
    void Set(const char* n, Vector4 v) { glUniform4f(Loc(n), v.x, v.y, v.z, v.w); }
    void Set(const char* n, const Matrix4x4& m) { glUniformMatrix4fv(Loc(n), 1, GL_FALSE, m.m); }
};

/// Binds `vao` and fills its vertex buffer `vbo` and its index buffer `ibo` (32-bit indices); the
/// vertex array stays bound for the attribute layout.
template <class V>
void UploadGeometry(GLuint vao, GLuint vbo, GLuint ibo, const std::vector<V>& verts,
                    const std::vector<std::uint32_t>& idx, GLenum usage) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(V)), verts.data(), usage);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(), usage);
}

/// Enables vertex attribute `index` of the bound vertex array: `count` floats, or `count` bytes
/// read as 0..1 (GL_UNSIGNED_BYTE), at byte `offset` of each `stride`-byte vertex.
void VertexAttribute(GLuint index, GLint count, GLenum type, GLsizei stride, std::size_t offset);

struct MeshVertex {
    float pos[3];
    float normal[3];
    float uv[2];
    std::uint8_t color[4];
};

struct ParticleVertex {
    float pos[3];
    float uv[2];
    std::uint8_t color[4];
};

struct GpuTexture {
    GLuint id = 0;
    std::uint64_t version = 0;
    int width = 0, height = 0;
};

/// Columns 0..2 of the model matrix, inverted and transposed, for normals (column-major 3x3).
void NormalMatrix(const Matrix4x4& m, float out[9]);

}  // namespace engine::gl
