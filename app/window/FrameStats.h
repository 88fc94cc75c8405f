#pragma once
#include <deque>
#include <string>
#include <vector>

#include "engine/render/FrameCost.h"
#include "engine/render/RenderQuality.h"

namespace app {

/// One drawn frame as the window's frame driver saw it.
struct FrameSample {
    double t = 0;         ///< real seconds since start-up, at the end of the frame
    double interval = 0;  ///< since the previous frame's end, seconds
    double work = 0;      ///< the frame's own work (no waiting for the display or a rate cap), seconds
    engine::FrameCost cost;
    engine::QualityTier tier = engine::QualityTier::High;
};

/// The frames of a window run: a short history for the frame-time graph and, when asked for,
/// every frame for the frame report (`--frame-report`).
class FrameStats {
public:
    void Add(const FrameSample& s);
    /// The last frames, oldest first (at most `kHistory`).
    const std::deque<FrameSample>& recent() const { return recent_; }
    /// Frames per second over the last second of frames.
    double fps() const;
    /// Keep every frame from real time `from` on for the report.
    void Record(double from) { recordFrom_ = from; }

    /// Writes a JSON object: frames, fps, frame-time percentiles, the mean cost of each pass on
    /// the CPU and the GPU, draw calls and state changes per frame, the tier at the end and how
    /// often it changed. False (with `error`) when the file cannot be written.
    bool WriteReport(const std::string& path, const std::string& scene, int width, int height, engine::QualityMode mode,
                     int tierChanges, std::string& error) const;

    static constexpr std::size_t kHistory = 240;

private:
    std::deque<FrameSample> recent_;
    std::vector<FrameSample> recorded_;
    double recordFrom_ = -1;
};

}  // namespace app
