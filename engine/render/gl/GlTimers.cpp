#include "engine/render/gl/GlTimers.h"

namespace engine::gl {

GlTimers::GlTimers() {
    // Timer queries are core in GL 3.3; a driver that reports no counter bits has none.
    GLint bits = 0;
    glGetQueryiv(GL_TIME_ELAPSED, GL_QUERY_COUNTER_BITS, &bits);
    ok_ = bits > 0 && glGetError() == GL_NO_ERROR;
    if (ok_) glGenQueries(kFrames * FrameCost::PassCount, &queries_[0][0]);
}

GlTimers::~GlTimers() {
    if (ok_) glDeleteQueries(kFrames * FrameCost::PassCount, &queries_[0][0]);
}

void GlTimers::BeginFrame(FrameCost& cost) {
    cost.gpuValid = false;
    if (!ok_) return;
    frame_ = (frame_ + 1) % kFrames;
    // The slot about to be reused holds the oldest frame's queries.
    bool all = true, any = false;
    double ms[FrameCost::PassCount] = {};
    for (int p = 0; p < FrameCost::PassCount; ++p) {
        if (!used_[frame_][p]) continue;
        GLint ready = 0;
        glGetQueryObjectiv(queries_[frame_][p], GL_QUERY_RESULT_AVAILABLE, &ready);
        if (!ready) {
            all = false;
            continue;
        }
        GLuint64 ns = 0;
        glGetQueryObjectui64v(queries_[frame_][p], GL_QUERY_RESULT, &ns);
        ms[p] = static_cast<double>(ns) / 1e6;
        any = true;
    }
    if (all && any) {
        for (int p = 0; p < FrameCost::PassCount; ++p) cost.gpuMs[p] = ms[p];
        cost.gpuValid = true;
    }
    for (bool& u : used_[frame_]) u = false;
}

void GlTimers::Begin(FrameCost::Pass pass) {
    if (!ok_ || open_ || used_[frame_][pass]) return;  // the first camera's pass of each kind
    glBeginQuery(GL_TIME_ELAPSED, queries_[frame_][pass]);
    used_[frame_][pass] = true;
    open_ = true;
}

void GlTimers::End() {
    if (!ok_ || !open_) return;
    glEndQuery(GL_TIME_ELAPSED);
    open_ = false;
}

}  // namespace engine::gl
