/*
 * Keeps one shared record of the spinner's results and elimination round. RemoveWinner copies the
 * wheel's entries when no round runs for that wheel and shrinks the copy afterwards; Undo takes
 * removals back, newest first. An empty list means no round, so the last entry is never removed.
 */
#include "game/PartyTools/Whirlo/SpinnerVisit.h"

#include <algorithm>

#include "engine/core/StaticReset.h"

namespace Whirlo {

SpinnerVisit& SpinnerVisit::current() {
    static SpinnerVisit visit = [] {
        // Registered inside the initialiser, so just once, at first use.
        engine::RegisterStaticReset([] { current().Clear(); });
        return SpinnerVisit{};
    }();
    return visit;
}

void SpinnerVisit::Clear() {
    history.clear();
    NewRound();
}

void SpinnerVisit::NewRound() {
    wheel.clear();
    round.clear();
    removed.clear();
}

std::vector<std::string> SpinnerVisit::Shown(const std::string& wheelName,
                                             const std::vector<std::string>& entries) const {
    return !round.empty() && wheel == wheelName ? round : entries;
}

const std::vector<std::string>& SpinnerVisit::RemoveWinner(const std::string& wheelName,
                                                           const std::vector<std::string>& entries,
                                                           const std::string& label) {
    if (round.empty() || wheel != wheelName) {
        NewRound();
        wheel = wheelName;
        round = entries;
    }
    auto it = std::find(round.begin(), round.end(), label);
    if (it != round.end() && round.size() > 1) {
        // The place is noted before the erase: taking B from {A, B, C} stores (1, B), and Undo
        // inserts it at 1 again. Among duplicates the first match goes.
        removed.emplace_back(static_cast<int>(it - round.begin()), label);
        round.erase(it);
    }
    return round;
}

bool SpinnerVisit::Undo() {
    if (removed.empty()) return false;
    auto [at, label] = removed.back();
    removed.pop_back();
    round.insert(round.begin() + std::clamp(at, 0, static_cast<int>(round.size())), label);
    return true;
}

}  // namespace Whirlo
