#pragma once
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"

namespace engine {

/// How window coordinates (SDL's: points, origin top-left) map to the logical screen (pixels,
/// origin bottom-left) that the window shows scaled.
struct ScreenMapping {
    /// Window size in the units of SDL's mouse events.
    float windowWidth = 540, windowHeight = 960;
    /// The logical screen, pixels.
    float screenWidth = 1080, screenHeight = 1920;
    /// Where the screen is shown inside the window (window coordinates, top-left origin); a
    /// zero size means the whole window.
    Rect viewport;

    /// The screen fitted into the window keeping its shape, centred, bars on the long sides
    /// (how the window shows it).
    static ScreenMapping Fit(float windowWidth, float windowHeight, float screenWidth, float screenHeight);

    /// A window point to screen pixels, clamped to the screen; `inside` tells whether it was on it.
    Vector2 ToScreen(float windowX, float windowY, bool* inside = nullptr) const;
};

}  // namespace engine
