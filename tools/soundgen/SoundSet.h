#pragma once
#include <string>
#include <vector>

#include "tools/soundgen/Signal.h"

namespace soundgen {

/// One generated file: its name (file `<name>.wav`), whether it is meant to loop, and its recipe.
struct SoundRecipe {
    std::string name;
    bool loop;
    Signal (*make)();
};

/// Every sound the app ships, in the order of the sound identifiers, then the spinner's
/// ratchet and the two music loops.
const std::vector<SoundRecipe>& SoundSet();

}  // namespace soundgen
