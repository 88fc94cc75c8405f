#pragma once
#include <optional>
#include <string_view>

namespace Tamsel {

/// The sound identifiers. Each value is played through `Audio::Play(key, 1)`; the `Audio` asset
/// maps the member's name to a clip.
enum class AudioList : int {
    Swing = 0,          ///< the user's attack that hits nothing
    Lose = 1,           ///< arena results on defeat
    Win = 2,            ///< arena results on victory
    Attack = 3,         ///< the user's attack that hits
    Water = 4,          ///< a fighter's death
    Btn = 5,            ///< button presses (navigation, restarts, resets)
    BeingAttacked = 6,  ///< the user's fighter being hit
    Warning = 7,        ///< the match manager's end-of-match check
    ClockSound = 8,     ///< each highlight step of the finger chooser
    GameOver = 9,       ///< the finger chooser's winner
    GameOver2 = 10,     ///< the coin-flip result
    CoinFlip = 11,      ///< the coin flip start
    GameOver1 = 12,     ///< the spinner result
};

/// Number of members of AudioList.
inline constexpr int kAudioListCount = 13;

/// The member's name ("BeingAttacked"); "" for a value outside the enumeration.
std::string_view AudioListName(AudioList key);
/// The member with this exact (case-sensitive) name, if any.
std::optional<AudioList> AudioListFromName(std::string_view name);

}  // namespace Tamsel
