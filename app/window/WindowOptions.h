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
    /// Title, size (default 540x960), place, fullscreen, vsync. A size of 0 picks a comfortable
    /// size for the desktop (`Window::ComfortableSize`): the desktop's shape when the screen
    /// follows the window, else the logical screen's.
    engine::WindowSettings window{};
    /// The logical screen follows the window's shape (`Screen::FollowWindow`, at the start and on
    /// every resize); otherwise the fixed logical screen is letterboxed into the window.
    bool screenFollowsWindow = false;
    /// Keep the window hidden until `setup` has run (it may move and resize it first).
    bool showAfterSetup = false;
    /// Write a PNG of the window once `screenshotAt` seconds of real time have passed, then end
    /// the run (like `--seconds`, without quit hooks).
    std::string screenshotFile;
    double screenshotAt = 0;
    /// End the run after this much real time (no quit hooks), if set.
    std::optional<double> seconds;
    /// Called every loop turn before the frame, paused or not (the input script's events, its
    /// pause, resume and quit included); returns whether the script holds the app paused.
    std::function<bool(engine::Engine&)> scriptStep;
    /// Highest frame rate when vsync does not pace the loop (0: no cap); the loop sleeps off the
    /// rest of a frame that came early rather than spinning.
    double maxFps = 120;
    /// Picture quality from the command line; unset follows the player's stored choice (the
    /// render system's mode after `setup`).
    std::optional<engine::QualityMode> quality;
    /// Where auto quality starts (asked after `setup`, so a stored finding can be read there),
    /// and where it tells a tier it settled on.
    std::function<engine::QualityTier()> autoQualityStart;
    std::function<void(engine::QualityTier)> onAutoQuality;
    /// The frame rate auto quality holds.
    double targetFps = 60;
    /// Write a frame report (JSON) at the end of the run, of the frames from `frameReportFrom`
    /// seconds of real time on.
    std::string frameReportFile;
    double frameReportFrom = 3;
    std::string sceneName;
};

}  // namespace app
