#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Random.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Texture2D.h"

namespace engine {

/// A value picked uniformly between min and max for each particle.
struct MinMaxFloat {
    float min = 0, max = 0;
    constexpr MinMaxFloat() = default;
    constexpr MinMaxFloat(float v) : min(v), max(v) {}  // NOLINT: a constant reads naturally
    constexpr MinMaxFloat(float lo, float hi) : min(lo), max(hi) {}
    float Sample(RandomStream& rng) const { return min == max ? min : rng.Range(min, max); }
};

/// Colour keys over 0..1, interpolated linearly (empty: white).
struct ColorGradient {
    struct Key {
        float time;
        Color color;
    };
    std::vector<Key> keys;
    Color Evaluate(float t) const;
};

/// A burst of `count` particles `time` seconds into each cycle.
struct ParticleBurst {
    float time = 0;
    int count = 10;
};

/// Where new particles start and which way they fly.
enum class ParticleShape : std::uint8_t {
    /// From the centre, in every direction.
    Sphere,
    /// From the centre, in every direction of the upper (+y local) half.
    Hemisphere,
    /// From a disc of `shapeRadius` along local +z, spreading by `shapeAngle`.
    Cone,
};

/// What happens when a system has finished (no longer emitting and no particle left).
enum class ParticleStopAction : std::uint8_t { None, Disable, Destroy };

/// CPU particles drawn as camera-facing billboards. Simulated once per frame on scaled time in
/// the render phase. Settings mirror the familiar modules: main (duration, loop, start values,
/// gravity), emission (rate, bursts), shape, colour and size over lifetime, stop action.
/// Random values come from the system's own stream, so effects never change the game's dice.
class ParticleSystem : public Behaviour {
public:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0, lifetime = 1;
        float size = 1;
        float rotation = 0, angularVelocity = 0;
        Color startColor;
    };

    // Main.
    /// Seconds per cycle (default 1).
    float duration = 1.0f;
    bool loop = true;
    bool playOnAwake = true;
    MinMaxFloat startLifetime{1.0f};
    MinMaxFloat startSpeed{5.0f};
    MinMaxFloat startSize{0.3f};
    /// Degrees.
    MinMaxFloat startRotation{0.0f};
    /// Degrees per second.
    MinMaxFloat angularVelocity{0.0f};
    /// Each particle picks a colour between these two.
    Color startColorA = Color::white(), startColorB = Color::white();
    /// When not empty, each particle takes one of these colours instead (confetti).
    std::vector<Color> startColorPalette;
    /// Multiplies world gravity (9.81 m/s^2 down).
    float gravityModifier = 0.0f;
    /// Fraction of speed lost per second (0 = none).
    float drag = 0.0f;
    int maxParticles = 1000;
    /// Simulate in world space (particles stay behind when the object moves) or local space.
    bool worldSpace = true;
    ParticleStopAction stopAction = ParticleStopAction::None;

    // Emission.
    /// Particles per second while emitting.
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;

    // Shape.
    ParticleShape shape = ParticleShape::Cone;
    /// Cone half-angle in degrees.
    float shapeAngle = 25.0f;
    /// Start-position radius (metres).
    float shapeRadius = 0.1f;

    // Over lifetime.
    ColorGradient colorOverLifetime;
    /// Size multiplier at the end of life (linear from 1).
    float sizeAtEnd = 1.0f;

    // Drawing.
    std::shared_ptr<Texture2D> texture;  ///< null: a soft round dot
    bool additive = false;
    int sortingOrder = 0;

    /// Starts (or restarts after Stop) emitting from the beginning of a cycle.
    void Play();
    /// Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    /// Removes every live particle.
    void Clear();
    /// Emits `count` particles now (even when stopped).
    void Emit(int count);

    /// Playing: from Play until Stop, or until a non-looping cycle ended and its particles died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool isStopped() const { return !playing_ && particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    /// Seconds into the current cycle.
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }

    /// Advances by `dt` seconds (the render system calls it every frame).
    void Simulate(float dt);
    /// Appends the billboards to draw (world space).
    void CollectBillboards(ParticleDraw& out) const;
    /// Reseeds the system's random stream (tests).
    void Seed(std::uint32_t seed) { rng_.Seed(seed); }
    /// Systems take seeds 0x5EED, 0x5EEE... in creation order; the engine's shutdown restarts
    /// the count so that each run repeats.
    static void ResetSeeds();

protected:
    void OnEnable() override;
    void OnAttached() override;
    void OnDetached() override;

private:
    void Spawn(int count);
    void Finish();

    std::vector<Particle> particles_;
    RandomStream rng_;
    float time_ = 0;
    float emitCarry_ = 0;
    std::size_t nextBurst_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    bool finished_ = false;
    bool everPlayed_ = false;
};

}  // namespace engine
