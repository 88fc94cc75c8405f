#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/WindowEvents.h"

union SDL_Event;

namespace engine {

/// How the window opens.
struct WindowSettings {
    std::string title = "Wobbet";
    /// Window size in points (default portrait 540x960, half the 1080x1920 screen). A size of 0
    /// picks a comfortable size for the desktop it opens on (`ComfortableSize`).
    int width = 540, height = 960;
    /// The shape the comfortable size keeps (width / height); 0 takes the desktop's own shape.
    float comfortableAspect = 0;
    /// Where the window's top-left corner goes, desktop points; unset centres it. A place that
    /// would leave the window off every display centres it too.
    std::optional<int> x, y;
    /// Open covering the desktop (desktop fullscreen).
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
    /// Open without showing (tests under a virtual display may still want it visible).
    bool hidden = false;
    /// Multisample anti-aliasing samples of the renderer's frame target (0 = off); clamped to
    /// what the GL supports.
    int msaaSamples = 4;
};

/// The app's one window: an SDL2 window with an OpenGL 3.3 core context. The logical screen
/// (`Screen`) is scaled to fit the window keeping its shape, with bars on the long sides.
class Window {
public:
    /// Opens the window; on failure returns null and sets `error` to a short reason. Without a
    /// reachable display (DISPLAY and WAYLAND_DISPLAY unset, or neither server answers) it fails
    /// at once rather than fall back to an invisible video driver (unless SDL_VIDEODRIVER names
    /// one).
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);
    /// A comfortable window size on a desktop whose usable area is `desktopW` x `desktopH`
    /// points: three quarters of it, keeping `aspect` (width / height; 0 keeps the desktop's).
    static Vector2 ComfortableSize(int desktopW, int desktopH, float aspect);
    /// The open window, or null.
    static Window* current();
    /// Runs when the display goes away under the window (the X server ends with the user's
    /// session): the app's last chance to run its quit step; the process then ends with code 0.
    /// Empty: nothing runs first.
    static void SetDisplayLostHandler(std::function<void()> handler);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Reads every pending event and hands it to the listeners.
    void PumpEvents();
    /// Waits up to `timeoutMs` for an event, then pumps (a paused window).
    void WaitEvents(int timeoutMs);
    /// Shows the drawn frame (after rendering; screenshots are read before this).
    void Swap();

    /// Engine-neutral events; returns a token for RemoveListener.
    int AddListener(std::function<void(const WindowEvent&)> listener);
    /// The raw SDL events, for modules allowed to read SDL (the input layer's SDL feed).
    int AddRawListener(std::function<void(const SDL_Event&)> listener);
    void RemoveListener(int token);

    /// Window size in points and drawable size in device pixels.
    Vector2 size() const;
    Vector2 drawableSize() const;
    /// Where the logical screen sits in the drawable, device pixels from the bottom left.
    Rect screenViewport() const;
    /// Window points (origin top-left) to logical screen pixels (origin bottom-left).
    Vector2 WindowToScreen(float x, float y) const;
    void SetTitle(const std::string& title);

    /// Desktop fullscreen (the window covers its display without changing the video mode).
    bool fullscreen() const;
    /// Enters or leaves desktop fullscreen; returns the state reached.
    bool SetFullscreen(bool on);
    /// The window's top-left corner on the desktop, points.
    Vector2 position() const;
    /// The size and place of the window when it is not fullscreen (what is worth remembering).
    Rect windowedPlacement() const;
    /// Resizes and moves the window (points); a place off every display centres it.
    void Place(int width, int height, std::optional<int> x, std::optional<int> y);
    /// Shows a window opened hidden, and raises it.
    void Show();

    /// A renderer that draws into this window with OpenGL.
    std::unique_ptr<RenderBackend> CreateBackend();

private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    void Dispatch(const SDL_Event& e);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
