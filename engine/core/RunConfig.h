#pragma once
#include <cstdint>
#include <string>

namespace engine {

/// How this run was started (command line), readable by game code: the autopilot switch, headless
/// mode, the data folder, the logical screen.
struct RunConfig {
    bool headless = true;
    bool autopilot = false;
    std::uint32_t seed = 1;
    double fps = 60.0;
    int screenWidth = 1080;
    int screenHeight = 1920;
    std::string dataDir;
    /// Show the first-match hint in a headless, autopilot or scripted run too (a person's window
    /// run shows it anyway, once).
    bool firstMatchHint = false;
    /// The run replays an input script (`--input`).
    bool scripted = false;

    static RunConfig& current() {
        static RunConfig c;
        return c;
    }
};

}  // namespace engine
