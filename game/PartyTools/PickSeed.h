#pragma once
#include <cstdint>
#include <string>

/// Seeds of single picks (a spin, a chooser game, a coin flip), for showing on the result card.
///
/// When the `partyShowSeed` preference is on, each pick starts by re-seeding the dice with its
/// own seed, so the pick depends on that seed alone: the run's `--seed` for the first pick of a
/// run, then seeds mixed from the run's seed and the pick's number. A headless run with `--seed <shown seed>` and the
/// same input at the default frame rate therefore repeats the pick. With the preference off nothing is re-seeded and
/// the dice run on as they always did.
class PickSeed {
public:
    /// Whether picks are seeded and show their seed (the `partyShowSeed` preference).
    static bool enabled();
    /// Seeds the dice for the next pick and returns its seed; does nothing and returns 0 when not
    /// enabled.
    static std::uint32_t Begin();
    /// The seed of pick number `pick` (0 up) of a run seeded `runSeed`, past the first.
    static std::uint32_t Mix(std::uint32_t runSeed, std::uint32_t pick);
    /// The card's small line for a pick's seed: "seed 1234", or "" for 0 (not seeded).
    static std::string Line(std::uint32_t seed) { return seed ? "seed " + std::to_string(seed) : std::string(); }
};
