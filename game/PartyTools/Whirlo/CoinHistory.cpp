/*
 * Rebuilds the coin's recent faces and streak figures from stored preferences at each call,
 * keeping nothing in memory. Readers filter and clamp what they load, so stray characters or a
 * missing number still give a usable answer. An empty face line means no flips yet, whatever
 * streak number is stored.
 */
#include "game/PartyTools/Whirlo/CoinHistory.h"

#include <algorithm>

#include "game/PartyTools/PartyPrefs.h"
#include "game/Tamsel/File/UICoinData.h"
#include "game/Tamsel/PrefsType/PrefStore.h"

namespace Whirlo {

using Tamsel::PrefStore;

std::string CoinHistory::faces() {
    std::string f = PartyPrefs::Words(PartyPrefs::kCoinHistory);
    f.erase(std::remove_if(f.begin(), f.end(), [](char c) { return c != '0' && c != '1'; }), f.end());
    return f.size() > kStrip ? f.substr(f.size() - kStrip) : f;
}

int CoinHistory::streak() {
    return faces().empty() ? 0 : std::max(1, PartyPrefs::Number(PartyPrefs::kCoinStreak, 1));
}

int CoinHistory::streakFace() {
    const std::string f = faces();
    return f.empty() ? -1 : f.back() - '0';
}

int CoinHistory::longest() {
    return std::max(streak(), PartyPrefs::Number(PartyPrefs::kCoinLongest, 0));
}

void CoinHistory::Add(int face) {
    face = face == 1 ? 1 : 0;
    // All three new values are worked out before the first is stored, because the readers look at
    // the same preferences. After "0011" with a streak of 2, another 1 gives a run of 3, while a 0
    // starts again at 1.
    const int run = streakFace() == face ? streak() + 1 : 1;
    const int best = std::max(longest(), run);
    std::string f = faces() + static_cast<char>('0' + face);
    if (f.size() > kStrip) f.erase(0, f.size() - kStrip);
    PrefStore::SetString(PartyPrefs::kCoinHistory, f);
    PrefStore::SetInt(PartyPrefs::kCoinStreak, run);
    PrefStore::SetInt(PartyPrefs::kCoinLongest, best);
}

void CoinHistory::Reset() {
    PrefStore::SetString(PartyPrefs::kCoinHistory, "");
    PrefStore::SetInt(PartyPrefs::kCoinStreak, 0);
    PrefStore::SetInt(PartyPrefs::kCoinLongest, 0);
    UICoinData* data = UICoinData::instance();
    data->result0 = 0;
    data->result1 = 0;
}

}  // namespace Whirlo
