#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace app {

/// The command line of `wobbet`.
struct AppOptions {
    bool headless = false;
    std::string scene;              ///< start scene (default: the launch scene)
    std::optional<double> seconds;  ///< headless: stop after this much real time
    std::optional<long> frames;     ///< headless: stop after this many frames
    double fps = 60.0;
    std::optional<std::uint32_t> seed;
    std::string inputFile;
    std::string traceFile;
    bool autopilot = false;
    /// --players N (1..4) with --autopilot: the bot plays N people of a couch match.
    int players = 1;
    std::string dataDir;
    int screenWidth = 1080, screenHeight = 1920;
    /// Whether --screen fixed the logical screen (a window run then letterboxes it; without it the
    /// logical screen follows the window's shape).
    bool screenGiven = false;
    /// --window WxH: the window's size in points (0 x 0: remembered, or comfortable for the
    /// desktop; 540x960 for runs with --input or --screenshot).
    int windowWidth = 0, windowHeight = 0;
    bool listScenes = false;
    std::string screenshotFile;
    double screenshotAt = 0;
    std::string contentDir;
    /// Headless debug switch: check every fighter's bone poses for NaN each frame (`pose` events
    /// in the trace) and print a summary with the slowest frame's wall time to standard error.
    bool checkPoses = false;
    /// Show the log's info lines on the console too (by default only warnings and errors).
    bool verbose = false;
    /// Headless and autopilot runs show the first arena match's hint too (window runs show it once anyway).
    bool firstMatchHint = false;
    /// Window: picture quality ("auto", "high", "low"; empty = the stored choice), the frame
    /// rate cap when vsync is off (0 = none), vsync, and a frame report written at the end.
    std::string quality;
    double maxFps = 120;
    bool noVsync = false;
    std::string frameReportFile;
};

/// Parses the command line; returns an exit code (>= 0) when the program should stop at once
/// (help, bad usage), or -1 to go on.
int ParseOptions(int argc, char** argv, AppOptions& out);

/// Runs without a window on the simulated clock; returns the process exit code.
int RunHeadless(const AppOptions& options);

}  // namespace app
