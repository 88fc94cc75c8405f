#pragma once

namespace engine {

/// How a looping tween starts its next cycle.
enum class LoopType {
    /// Jumps back to the start value and plays forward again.
    Restart,
    /// Plays back to the start value, then forward again (back and forth).
    Yoyo,
};

}  // namespace engine
