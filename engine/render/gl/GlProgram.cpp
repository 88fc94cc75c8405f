/*
 * Builds shader programs and supplies the vertex layout and normal matrix helpers used for
 * drawing. `Build` compiles both stages, links them and empties the location cache, which `Set`
 * then fills on demand.
 */
#include "engine/render/gl/GlProgram.h"

#include <cmath>
#include <string>

#include "engine/core/Debug.h"

namespace engine::gl {

GLuint Compile(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    // The log is cut to the buffer's size; the shader name is returned even so, and linking with
    // it then fails and is logged too.
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Debug::LogError(std::string("shader compile failed: ") + log);
    }
    return s;
}

void Program::Build(const char* vs, const char* fs) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
    id = glCreateProgram();
    glAttachShader(id, v);
    glAttachShader(id, f);
    glLinkProgram(id);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(id, sizeof log, nullptr, log);
        Debug::LogError(std::string("shader link failed: ") + log);
    }
    // Attached shaders are only marked for deletion; GL frees them along with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    // Locations belong to one linked program, so cached ones can't carry over.
    locations.clear();
}

void Program::Release() {
    if (id) glDeleteProgram(id);
    id = 0;
    locations.clear();
}

// GL records the buffer bound to GL_ARRAY_BUFFER at this call, so upload the geometry first.
void VertexAttribute(GLuint index, GLint count, GLenum type, GLsizei stride, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, count, type, type == GL_UNSIGNED_BYTE ? GL_TRUE : GL_FALSE, stride,
                          reinterpret_cast<void*>(offset));
}

void NormalMatrix(const Matrix4x4& m, float out[9]) {
    const float a = m.m[0], b = m.m[4], c = m.m[8];
    const float d = m.m[1], e = m.m[5], f = m.m[9];
    const float g = m.m[2], h = m.m[6], i = m.m[10];
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const float D = -(b * i - c * h), E = a * i - c * g, F = -(a * h - b * g);
    const float G = b * f - c * e, H = -(a * f - c * d), I = a * e - b * d;
    float det = a * A + b * B + c * C;
    // A flattened model has a determinant near zero; this avoids dividing by it.
    if (std::fabs(det) < 1e-12f) det = 1e-12f;
    const float s = 1.0f / det;
    // The inverse transpose is the cofactor matrix over the determinant; GL reads it by columns.
    const float r[9] = {A * s, D * s, G * s, B * s, E * s, H * s, C * s, F * s, I * s};
    for (int k = 0; k < 9; ++k) out[k] = r[k];
}

}  // namespace engine::gl
