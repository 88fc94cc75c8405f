#pragma once
#include <cstdint>
#include <set>
#include <string>

#include "engine/core/Engine.h"

namespace app {

/// The `--check-poses` debug switch of the headless runner: at the end of every frame it checks
/// the local pose (position, rotation, scale) of every transform of every active fighter, and
/// traces a `pose` event (fighter, id, bone) the first frame a fighter holds a non-finite value.
/// The runner also hands it each frame's wall time, so that the run can report its slowest frame.
class PoseCheck : public engine::EngineSystem {
public:
    void OnEndOfFrame() override;

    /// One frame took `seconds` of wall time.
    void RecordFrame(double seconds, long frame);

    /// Frames checked, fighters found with a bad pose, frames with any bad pose.
    long framesChecked() const { return frames_; }
    int badFighters() const { return static_cast<int>(bad_.size()); }
    long badFrames() const { return badFrames_; }
    double slowestFrameSeconds() const { return slowest_; }
    long slowestFrame() const { return slowestFrame_; }

    /// "pose check: N frames, K NaN poses; slowest frame X ms (frame F)".
    std::string Summary() const;

private:
    long frames_ = 0;
    long badFrames_ = 0;
    std::set<std::uint64_t> bad_;
    double slowest_ = 0;
    long slowestFrame_ = -1;
};

}  // namespace app
