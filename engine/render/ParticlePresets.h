#pragma once
#include <string>

#include "engine/math/Vector3.h"

namespace engine {

class ParticleSystem;
class Transform;

/// Ready-made looks for the game's effects. Each sets a one-shot (non-looping) burst; callers
/// that need a loop set it afterwards.
class ParticlePresets {
public:
    /// Dark red droplets thrown up and falling (a fighter's death).
    static void Blood(ParticleSystem& ps);
    /// A quick pale puff that swells and fades (a blow landing).
    static void Impact(ParticleSystem& ps);
    /// Hot yellow-orange streaks, additive, falling a little (metal, coins).
    static void Sparks(ParticleSystem& ps);
    /// Bright paper squares shot upwards, tumbling down slowly (a win).
    static void Confetti(ParticleSystem& ps);

    /// Creates an object named `preset` ("Blood", "Impact", "Sparks", "Confetti") with a particle
    /// system of that look at `position` (world), playing at once and destroyed when done.
    /// Returns null for an unknown name.
    static ParticleSystem* Spawn(const std::string& preset, Vector3 position, Transform* parent = nullptr);
};

}  // namespace engine
