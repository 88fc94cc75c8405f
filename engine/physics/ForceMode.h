#pragma once

namespace engine {

/// How Rigidbody::AddForce and friends apply their vector. All of them take effect in the next
/// physics step (a force added outside a step accumulates into the next one).
enum class ForceMode {
    /// Newtons, continuous over one step: changes velocity by force / mass × step.
    Force,
    /// Units/s², continuous over one step, mass ignored: changes velocity by value × step.
    Acceleration,
    /// Newton-seconds, at once: changes velocity by impulse / mass.
    Impulse,
    /// Units/s, at once, mass ignored.
    VelocityChange,
};

}  // namespace engine
