#pragma once
#include <functional>

namespace engine {

/// The logical screen in pixels (default 1080x1920, `--screen WxH`). Screen coordinates have the
/// origin at the bottom left. A window run without `--screen` makes the logical screen follow the
/// window's shape (`SetSize` on every resize); with it, the window scales this screen to fit,
/// keeping its shape.
///
/// Also the desktop fullscreen switch. `SetFullscreen` asks for it; the window layer carries the
/// change out through the handler it installs and reports the state it reached with
/// `NoteFullscreen` (F11 / Alt+Enter, or the desktop leaving fullscreen by itself). Without a
/// window (headless, tests) the switch is plain state. Listeners hear every change of the state,
/// whoever made it (a settings switch can show what F11 did).
class Screen {
public:
    static int width();
    static int height();
    /// Overrides the size (tests, the window driver); negative values read as 0.
    static void SetSize(int width, int height);
    /// Drops the override: the size comes from the run's configuration again.
    static void ResetSize();
    /// Whether either side is 0 (nothing is drawn then).
    static bool empty() { return width() <= 0 || height() <= 0; }
    /// Counts the changes of the size (SetSize to a new size, ResetSize): a component that fits
    /// itself to the screen refits when this moves on.
    static unsigned sizeVersion();
    /// The logical screen of a window of `windowW` x `windowH` points when the screen follows the
    /// window: the window's shape with the shorter side `kShortSide` pixels (a 540x960 window
    /// gives 1080x1920, 1280x720 gives 1920x1080, 800x800 gives 1080x1080).
    static constexpr int kShortSide = 1080;
    static void FollowWindow(float windowW, float windowH);

    /// Whether the app covers the desktop (desktop fullscreen).
    static bool fullScreen();
    /// Asks for desktop fullscreen on or off; with a window the handler decides the outcome.
    static void SetFullscreen(bool on);
    /// SetFullscreen(!fullScreen()).
    static void ToggleFullscreen();
    /// The window layer's handler: carries out a request and returns the state reached. An
    /// empty function removes it (the switch is plain state again).
    static void SetFullscreenHandler(std::function<bool(bool wanted)> handler);
    /// The window layer reports the state it is in (calls the listeners on a change).
    static void NoteFullscreen(bool on);
    /// Called with the new state on every change; returns a token for RemoveFullscreenListener.
    static int AddFullscreenListener(std::function<void(bool)> listener);
    static void RemoveFullscreenListener(int token);
    /// Back to windowed, no handler, no listeners (between engine runs in one process).
    static void ResetFullscreen();
};

}  // namespace engine
