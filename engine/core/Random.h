#pragma once
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

/// A seedable random stream (xoshiro128**), the same sequence on every machine.
class RandomStream {
public:
    explicit RandomStream(std::uint32_t seed = 1) { Seed(seed); }
    void Seed(std::uint32_t seed);
    std::uint32_t NextU32();
    /// Uniform in [0, 1].
    float value();
    /// Uniform float in [min, max].
    float Range(float min, float max);
    /// Uniform int in [min, max); returns min when max <= min.
    int Range(int min, int max);

private:
    std::uint32_t s_[4];
};

/// The one random source of all game code.
class Random {
public:
    static void InitState(std::uint32_t seed);
    static float value();
    static float Range(float min, float max);
    static int Range(int min, int maxExclusive);
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Vector2 insideUnitCircle();
    static Quaternion rotation();
    static RandomStream& stream();
};

}  // namespace engine
