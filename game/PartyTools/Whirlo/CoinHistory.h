#pragma once
#include <string>

namespace Whirlo {

/// The coin's recent flips and streaks, kept in the typed preferences so that they survive a
/// restart: the last 20 faces as a line of '0' (moon) and '1' (sun) under `coinHistory`, the
/// current streak's length under `coinStreak` (its face is the last one flipped) and the longest
/// streak under `coinLongestStreak`. The tallies of both faces stay in the coin's own record.
struct CoinHistory {
    static constexpr int kStrip = 20;

    /// The last flips, oldest first (at most kStrip).
    static std::string faces();
    static int streak();
    /// The face of the current streak, -1 before the first flip.
    static int streakFace();
    static int longest();
    /// Counts a flip of `face` (0 or 1).
    static void Add(int face);
    /// Forgets the flips and streaks and sets both tallies of the coin's record to 0.
    static void Reset();
};

}  // namespace Whirlo
