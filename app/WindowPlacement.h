#pragma once

namespace engine {
class Engine;
class Window;
}  // namespace engine

namespace app {

/// Remembers the window between runs in the typed preferences: Int `windowWidth`, `windowHeight`,
/// `windowX`, `windowY` (the size and place it had when not fullscreen) and Bool `fullscreen`.
class WindowPlacement {
public:
    /// Puts `window` where the preferences say (nothing stored: it stays as it opened). Reads no
    /// key it does not find, so a fresh install's record gains nothing until the quit.
    static void Restore(engine::Window& window);
    /// Writes the window's placement into the preferences (kept when the record is saved).
    static void Remember(const engine::Window& window);
    /// Remember(window) in the quit step, before the records are saved: call before anything
    /// opens a save record, so this runs ahead of the records' own quit handlers.
    static void RememberAtQuit(engine::Engine& engine);
};

}  // namespace app
