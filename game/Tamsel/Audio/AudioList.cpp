/*
 * Converts between AudioList values and their names through one table indexed by the integer
 * value, so both directions agree.
 */
#include "game/Tamsel/Audio/AudioList.h"

#include <array>

namespace Tamsel {
namespace {
// The order must match the enum: swapping entries 9 and 10 would make GameOver look up the clip of
// GameOver2.
constexpr std::array<std::string_view, kAudioListCount> kNames = {
    "Swing",      "Lose",      "Win",       "Attack",   "Water",    "Btn",      "BeingAttacked",
    "Warning",    "ClockSound", "GameOver", "GameOver2", "CoinFlip", "GameOver1",
};
}  // namespace

std::string_view AudioListName(AudioList key) {
    const int i = static_cast<int>(key);
    if (i < 0 || i >= kAudioListCount) return {};
    return kNames[static_cast<std::size_t>(i)];
}

std::optional<AudioList> AudioListFromName(std::string_view name) {
    for (int i = 0; i < kAudioListCount; ++i)
        if (kNames[static_cast<std::size_t>(i)] == name) return static_cast<AudioList>(i);
    return std::nullopt;
}

}  // namespace Tamsel
