/*
 * Draws repeatable pseudo-random numbers, shapes and rotations from a four-word state. The float
 * and integer ranges are derived from NextU32, and the static Random functions share one global
 * stream. Each draw there shifts the results of later callers, so adding or reordering calls
 * changes a seeded run.
 */
#include "engine/core/Random.h"

#include <cmath>

#include "engine/core/StaticReset.h"

namespace engine {

namespace {
std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
std::uint32_t SplitMix(std::uint64_t& s) {
    std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 16);
}
}  // namespace

void RandomStream::Seed(std::uint32_t seed) {
    std::uint64_t s = seed;
    for (auto& v : s_) v = SplitMix(s);
    // An all-zero state would stay zero through the shifts, XORs and rotations of NextU32 and
    // return 0 forever.
    if (!(s_[0] | s_[1] | s_[2] | s_[3])) s_[0] = 1;
}

std::uint32_t RandomStream::NextU32() {
    const std::uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    const std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

// The top 24 bits fit a float exactly; dividing by 2^24 - 1 makes the largest draw exactly 1, so
// both ends are reachable.
float RandomStream::value() { return static_cast<float>(NextU32() >> 8) / 16777215.0f; }

float RandomStream::Range(float min, float max) { return min + (max - min) * value(); }

int RandomStream::Range(int min, int max) {
    if (max <= min) return min;
    std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    // Lemire's unbiased bounded draw.
    std::uint64_t m = static_cast<std::uint64_t>(NextU32()) * span;
    std::uint32_t l = static_cast<std::uint32_t>(m);
    if (l < span) {
        // This is 2^32 modulo span, the count of low words to reject. For span 6 it is 4, so low
        // words 0 to 3 are drawn again.
        std::uint32_t th = (0u - span) % span;
        while (l < th) {
            m = static_cast<std::uint64_t>(NextU32()) * span;
            l = static_cast<std::uint32_t>(m);
        }
    }
    return min + static_cast<int>(m >> 32);
}

namespace {
RandomStream& Global() {
    static RandomStream s(1);
    // Registers once; the callback stays listed and reseeds the stream on each reset run.
    static bool registered = false;
    if (!registered) {
        registered = true;
        RegisterStaticReset([] { s.Seed(1); });
    }
    return s;
}
}  // namespace

RandomStream& Random::stream() { return Global(); }
void Random::InitState(std::uint32_t seed) { Global().Seed(seed); }
float Random::value() { return Global().value(); }
float Random::Range(float min, float max) { return Global().Range(min, max); }
int Random::Range(int min, int maxExclusive) { return Global().Range(min, maxExclusive); }

Vector3 Random::insideUnitSphere() {
    for (;;) {
        Vector3 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        // Redrawing points outside the sphere keeps the density even, but makes the number of
        // draws used vary.
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 v = insideUnitSphere();
        // A vector this close to zero has no dependable direction to normalize.
        if (v.sqrMagnitude() > 1e-6f) return v.normalized();
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

Quaternion Random::rotation() {
    return Quaternion::Euler(Range(0.0f, 360.0f), Range(0.0f, 360.0f), Range(0.0f, 360.0f));
}

}  // namespace engine
