#pragma once
#include <string>
#include <utility>
#include <vector>

namespace Whirlo {

/// What the spinner keeps while the player stays on it, across the scene reloads of "spin
/// again": this visit's results and the elimination round (the entries still on the wheel when
/// winners leave it, and the removals that can be undone). Forgotten when the player leaves the
/// spinner, changes the wheel, or the engine shuts down.
struct SpinnerVisit {
    /// This visit's results, oldest first.
    std::vector<std::string> history;
    /// The wheel the round belongs to ("" the standard wheel).
    std::string wheel;
    /// The entries still in the round; empty while no round runs.
    std::vector<std::string> round;
    /// Removed winners with the place they had, last removal last.
    std::vector<std::pair<int, std::string>> removed;

    static SpinnerVisit& current();
    void Clear();
    /// Ends the round (its entries come back) but keeps the history.
    void NewRound();
    /// The entries the wheel shows now: the round's when one runs on `wheelName`, else `entries`.
    std::vector<std::string> Shown(const std::string& wheelName, const std::vector<std::string>& entries) const;
    /// Takes `label` off the wheel `wheelName` whose entries are `entries`; returns the entries left.
    const std::vector<std::string>& RemoveWinner(const std::string& wheelName, const std::vector<std::string>& entries,
                                                 const std::string& label);
    /// Puts the last removed winner back in its place; false when there is none.
    bool Undo();
};

}  // namespace Whirlo
