#include "game/PartyTools/PickSeed.h"

#include "engine/core/Random.h"
#include "engine/core/RunConfig.h"
#include "engine/core/StaticReset.h"
#include "game/PartyTools/PartyPrefs.h"

bool PickSeed::enabled() {
    return PartyPrefs::Flag(PartyPrefs::kShowSeed);
}

std::uint32_t PickSeed::Begin() {
    if (!enabled()) return 0;
    static bool first = [] {
        engine::RegisterStaticReset([] { first = true; });
        return true;
    }();
    std::uint32_t seed = engine::RunConfig::current().seed;
    if (!first || seed == 0) seed = static_cast<std::uint32_t>(engine::Random::Range(1, 0x7fffffff));
    first = false;
    engine::Random::InitState(seed);
    return seed;
}
