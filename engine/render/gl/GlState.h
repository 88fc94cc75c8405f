#pragma once
#include "engine/math/Matrix4x4.h"
#include "engine/render/gl/GlProgram.h"

namespace engine::gl {

/// The GL state the renderer's passes switch between draws, with redundant changes skipped and
/// real ones counted in `*changes`.
struct GlState {
    int* changes = nullptr;
    GLuint program = 0, tex0 = 0;
    GLenum frontFace = 0;
    int cull = -1;

    /// Forgets what is bound (a new frame: something else may have changed it).
    void Reset() {
        program = tex0 = 0;
        frontFace = 0;
        cull = -1;
    }
    void UseProgram(const Program& p) {
        if (program == p.id) return;
        glUseProgram(p.id);
        program = p.id;
        ++*changes;
    }
    void SetCull(bool on) {
        if (cull == static_cast<int>(on)) return;
        if (on) {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
        } else {
            glDisable(GL_CULL_FACE);
        }
        cull = on;
        ++*changes;
    }
    void SetFrontFace(GLenum face) {
        if (frontFace == face) return;
        glFrontFace(face);
        frontFace = face;
        ++*changes;
    }
    /// A mirrored transform turns the winding inside out. Front faces wind clockwise in our
    /// world; the view's z flip keeps that on screen.
    static GLenum FrontFaceOf(const Matrix4x4& model) {
        const float* a = model.m;
        const float det = a[0] * (a[5] * a[10] - a[9] * a[6]) - a[4] * (a[1] * a[10] - a[9] * a[2]) +
                          a[8] * (a[1] * a[6] - a[5] * a[2]);
        return det < 0 ? GL_CCW : GL_CW;
    }
};

}  // namespace engine::gl
