#pragma once

namespace engine {

/// The logical screen in pixels (default 1080x1920, `--screen WxH`). Screen coordinates have the
/// origin at the bottom left. The window scales this screen to fit, keeping its shape.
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
};

}  // namespace engine
