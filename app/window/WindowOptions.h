#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/render/Window.h"

namespace engine {
class Engine;
}

namespace app {

/// How the windowed app runs.
struct WindowOptions {
    /// Title, size (default 540x960 points), vsync. A size of 0 picks half the logical screen,
    /// shrunk to fit a 1000-point-high desktop.
    engine::WindowSettings window{"Wobbet", 0, 0};
    /// Write a PNG of the window once `screenshotAt` seconds of real time have passed, then end
    /// the run (like `--seconds`, without quit hooks).
    std::string screenshotFile;
    double screenshotAt = 0;
    /// End the run after this much real time (no quit hooks), if set.
    std::optional<double> seconds;
    /// Called every loop turn before the frame, paused or not (the input script's events, its
    /// pause, resume and quit included); returns whether the script holds the app paused.
    std::function<bool(engine::Engine&)> scriptStep;
    /// Highest frame rate when vsync does not pace the loop.
    double maxFps = 120;
};

}  // namespace app
