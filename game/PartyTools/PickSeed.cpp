/*
 * Counts the picks of a run and gives each its own seed, which Begin puts into the shared dice
 * before the caller draws anything.
 */
#include "game/PartyTools/PickSeed.h"

#include "engine/core/Random.h"
#include "engine/core/RunConfig.h"
#include "engine/core/StaticReset.h"
#include "game/PartyTools/PartyPrefs.h"

bool PickSeed::enabled() {
    return PartyPrefs::Flag(PartyPrefs::kShowSeed);
}

std::uint32_t PickSeed::Mix(std::uint32_t runSeed, std::uint32_t pick) {
    // SplitMix64 of the run's seed and the pick's number: seeds that never fall into a cycle.
    std::uint64_t z = (static_cast<std::uint64_t>(runSeed) << 32 | pick) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // Keeps 31 bits and forces the lowest one on, so a mixed seed is never 0, the value that means
    // not seeded.
    return static_cast<std::uint32_t>(z & 0x7fffffffu) | 1u;
}

std::uint32_t PickSeed::Begin() {
    if (!enabled()) return 0;
    static std::uint32_t picks = [] {
        engine::RegisterStaticReset([] { picks = 0; });
        return 0u;
    }();
    const std::uint32_t run = engine::RunConfig::current().seed;
    // Without a run seed, pick 0 is mixed like the later ones.
    const std::uint32_t seed = picks == 0 && run != 0 ? run : Mix(run, picks);
    ++picks;
    engine::Random::InitState(seed);
    return seed;
}
