/*
 * Holds the table that ties each output name to the function that renders it and to its loop flag.
 * The generator's main starts each recipe as its own task, then writes the files in table order.
 */
#include "tools/soundgen/SoundSet.h"

#include "tools/soundgen/Effects.h"
#include "tools/soundgen/Music.h"

namespace soundgen {

const std::vector<SoundRecipe>& SoundSet() {
    // Built on the first call and kept until the program ends, so callers may hold the returned
    // reference.
    static const std::vector<SoundRecipe> set = {
        {"Swing", false, effects::Swing},
        {"Lose", false, effects::Lose},
        {"Win", false, effects::Win},
        {"Attack", false, effects::Attack},
        {"Water", false, effects::Water},
        {"Btn", false, effects::Btn},
        {"BeingAttacked", false, effects::BeingAttacked},
        {"Warning", false, effects::Warning},
        {"ClockSound", false, effects::ClockSound},
        {"GameOver", false, effects::GameOver},
        {"GameOver2", false, effects::GameOver2},
        {"CoinFlip", false, effects::CoinFlip},
        {"GameOver1", false, effects::GameOver1},
        {"Spin", true, effects::Spin},
        {"MusicHome", true, music::Home},
        {"MusicArena", true, music::Arena},
    };
    return set;
}

}  // namespace soundgen
