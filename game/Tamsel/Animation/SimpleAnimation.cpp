/*
 * Steps through the frames on the real-time clock: once 1 / frameRate seconds have passed, an
 * update lets Advance move the index and call the subclass's OnFrameChange.
 */
#include "game/Tamsel/Animation/SimpleAnimation.h"

#include "engine/core/Time.h"

namespace Tamsel {

namespace {
double Now() { return engine::Time::realtimeSinceStartupAsDouble(); }
}  // namespace

void SimpleAnimation::Stop() {
    isPlaying = false;
    ResetFrame();
}

void SimpleAnimation::Restart() {
    ResetFrame();
    if (onRestartCallback) onRestartCallback();
    isPlaying = true;
}

void SimpleAnimation::OnEnable() {
    isPlaying = playOnEnable;
    lastFrame = Now();
    ResetFrame();
}

void SimpleAnimation::ResetFrame() {
    // Only the index changes here; the picture follows at the next advance. An empty list in
    // reverse gives -1, which Advance never uses because it returns first.
    currentFrame = Reverse ? static_cast<int>(Frames.size()) - 1 : 0;
}

void SimpleAnimation::OnPlayMode() {
    if (!isPlaying || frameRate <= 0) return;
    const double now = Now();
    // The small tolerance keeps frame times exact on the simulated clock.
    if (now - 1.0 / frameRate >= lastFrame - 1e-9) {
        // Counts from now, so a late update moves one frame only: at frameRate 10, a 0.35 s gap
        // still advances once.
        lastFrame = now;
        Advance();
    }
}

void SimpleAnimation::Advance() {
    const int count = static_cast<int>(Frames.size());
    if (count == 0) return;
    if (Reverse) {
        currentFrame = currentFrame - 1 < 0 ? count - 1 : currentFrame - 1;
    } else {
        currentFrame = currentFrame + 1 >= count ? 0 : currentFrame + 1;
    }
    if (currentFrame == 0 || currentFrame == count - 1) {
        if (onCompleteCallback) onCompleteCallback();
        if (!Loop) isPlaying = false;
    }
    OnFrameChange();
}

}  // namespace Tamsel
