/*
 * Collects frame samples and turns them into numbers. Add feeds two stores: a bounded history,
 * read by the graph and fps(), and an unbounded recording that fills only after Record has set a
 * start time. WriteReport sums up the recording alone.
 */
#include "app/window/FrameStats.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace app {

void FrameStats::Add(const FrameSample& s) {
    if (recent_.size() >= kHistory) recent_.pop_front();
    recent_.push_back(s);
    // recordFrom_ starts at -1, which means no recording.
    if (recordFrom_ >= 0 && s.t >= recordFrom_) recorded_.push_back(s);
}

double FrameStats::fps() const {
    if (recent_.size() < 2) return 0;
    const double end = recent_.back().t;
    int n = 0;
    double start = end;
    // Walks back from the newest frame through those that ended within the last second. Start is
    // where the oldest of them began, so its whole interval counts: frames of 0.5 s ending at 1.0,
    // 1.5 and 2.0 give 3 / 1.5 = 2 fps.
    for (auto it = recent_.rbegin(); it != recent_.rend() && end - it->t <= 1.0; ++it) {
        start = it->t - it->interval;
        ++n;
    }
    return end > start ? n / (end - start) : 0;
}

namespace {
// Takes a copy, as sorting must not reorder the caller's values.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // Rounds to the nearest rank without interpolating: for ten values p = 0.5 gives 4.5 + 0.5,
    // index 5, and p = 0.95 gives 9.05, index 9.
    const auto i = static_cast<std::size_t>(
        std::min<double>(static_cast<double>(v.size() - 1), p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}
}  // namespace

bool FrameStats::WriteReport(const std::string& path, const std::string& scene, int width, int height,
                             engine::QualityMode mode, int tierChanges, std::string& error) const {
    const auto& f = recorded_;
    std::vector<double> intervals;
    double elapsed = 0, cpu[engine::FrameCost::PassCount] = {}, gpu[engine::FrameCost::PassCount] = {};
    double draws = 0, changes = 0, work = 0;
    int gpuFrames = 0;
    for (const FrameSample& s : f) {
        intervals.push_back(s.interval * 1000);
        elapsed += s.interval;
        work += s.work * 1000;
        draws += s.cost.drawCalls;
        changes += s.cost.stateChanges;
        for (int p = 0; p < engine::FrameCost::PassCount; ++p) cpu[p] += s.cost.cpuMs[p];
        if (s.cost.gpuValid) {
            ++gpuFrames;
            for (int p = 0; p < engine::FrameCost::PassCount; ++p) gpu[p] += s.cost.gpuMs[p];
        }
    }
    // Divisors are at least 1, so an empty recording yields zeros instead of NaN. GPU sums are
    // divided by the frames with valid GPU times only.
    const double n = std::max<double>(1, static_cast<double>(f.size()));
    const double g = std::max(1, gpuFrames);
    std::ostringstream o;
    o.setf(std::ios::fixed);
    o.precision(3);
    // Indexed by pass number, so it needs a name for each of the PassCount passes, in the same
    // order.
    const char* names[] = {"shadow", "opaque", "transparent", "ui"};
    o << "{\"scene\":\"" << scene << "\",\"window\":\"" << width << "x" << height << "\",\"quality\":\""
      << engine::ToString(mode) << "\",\"frames\":" << f.size()
      << ",\"fps\":" << (elapsed > 0 ? static_cast<double>(f.size()) / elapsed : 0)
      << ",\"median_ms\":" << Percentile(intervals, 0.5) << ",\"p95_ms\":" << Percentile(intervals, 0.95)
      << ",\"work_ms\":" << work / n << ",\"cpu_ms\":{";
    for (int p = 0; p < engine::FrameCost::PassCount; ++p)
        o << (p ? "," : "") << "\"" << names[p] << "\":" << cpu[p] / n;
    o << "},\"gpu_ms\":";
    if (gpuFrames > 0) {
        o << "{";
        for (int p = 0; p < engine::FrameCost::PassCount; ++p)
            o << (p ? "," : "") << "\"" << names[p] << "\":" << gpu[p] / g;
        o << "}";
    } else {
        o << "null";
    }
    o << ",\"draw_calls\":" << draws / n << ",\"state_changes\":" << changes / n << ",\"tier\":\""
      << engine::ToString(f.empty() ? engine::QualityTier::High : f.back().tier)
      << "\",\"tier_changes\":" << tierChanges << "}\n";
    std::ofstream out(path);
    out << o.str();
    out.flush();
    // Tested after the flush, so a failed open and a failed write both show here.
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace app
