#pragma once
#include "engine/render/FrameCost.h"
#include "engine/render/gl/GlProgram.h"

namespace engine::gl {

/// GPU time per pass from timer queries, read a few frames late so that reading never waits
/// for the GPU. Where the driver has no timer queries the results stay invalid.
class GlTimers {
public:
    GlTimers();
    ~GlTimers();
    GlTimers(const GlTimers&) = delete;
    GlTimers& operator=(const GlTimers&) = delete;

    /// Starts the frame: collects the oldest frame's results into `cost` if they are ready.
    void BeginFrame(FrameCost& cost);
    void Begin(FrameCost::Pass pass);
    void End();

private:
    static constexpr int kFrames = 4;
    bool ok_ = false;
    GLuint queries_[kFrames][FrameCost::PassCount] = {};
    bool used_[kFrames][FrameCost::PassCount] = {};
    int frame_ = 0;
    bool open_ = false;
};

}  // namespace engine::gl
