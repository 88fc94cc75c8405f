#pragma once
#include <cstdint>
#include <string>

#include "engine/math/Vector2.h"

namespace engine {

/// A window event in engine terms. Positions are logical screen pixels (origin bottom-left),
/// already mapped through the window's letterboxing.
struct WindowEvent {
    enum class Type : std::uint8_t {
        Quit,          ///< the window's close button (or the system asked the app to end)
        FocusLost,
        FocusGained,
        Minimized,
        Restored,
        Resized,       ///< `size` is the new drawable size in device pixels
        PointerDown,   ///< a mouse button went down (`button`: 0 left, 1 right, 2 middle)
        PointerUp,
        PointerMove,
        FingerDown,    ///< a touch screen finger (`fingerId` is the platform's id)
        FingerUp,
        FingerMove,
        KeyDown,       ///< `key` is the engine's key name ("A", "7", "Space", "UpArrow", ...)
        KeyUp,
        Wheel,         ///< `wheel` holds the scroll amounts
    };
    Type type = Type::Quit;
    Vector2 position;
    int button = 0;
    long long fingerId = 0;
    std::string key;
    bool repeat = false;
    Vector2 wheel;
    Vector2 size;
    /// Whether the position lies on the logical screen (not on the bars around it).
    bool onScreen = true;
};

}  // namespace engine
