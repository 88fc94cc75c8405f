#pragma once
#include <string>
#include <vector>

namespace Whirlo {

/// The spinner's own wheels, kept in the typed preferences (String table): the list of wheel
/// names under `spinnerWheels`, each wheel's entries under `spinnerWheel.<name>` and the chosen
/// wheel under `spinnerWheel` ("" or absent: the standard wheel). Lists are stored one item a
/// line; names and entries never hold a line break. Reading never creates a key, so a spinner
/// that was never customised leaves the preferences as they were.
struct WheelStore {
    /// Names of the saved wheels, in the order they were made.
    static std::vector<std::string> Names();
    /// The saved entries of wheel `name` (empty when there is no such wheel).
    static std::vector<std::string> Entries(const std::string& name);
    /// The chosen wheel's name, "" for the standard wheel (also when the chosen one is gone).
    static std::string Current();
    /// Chooses wheel `name` ("" for the standard wheel).
    static void Select(const std::string& name);
    /// Saves `entries` as wheel `name`, adding the name to the list when new.
    static void Put(const std::string& name, const std::vector<std::string>& entries);
    /// Forgets wheel `name` (the standard wheel is chosen when it was the chosen one).
    static void Remove(const std::string& name);
    /// A name for a new wheel not in use yet: "My wheel", then "Wheel 2", "Wheel 3", ...
    static std::string FreshName();

    /// Bool preference: the winner leaves the wheel after each spin (elimination rounds).
    static bool removeWinner();
    static void SetRemoveWinner(bool on);

    static std::string Join(const std::vector<std::string>& items);
    static std::vector<std::string> Split(const std::string& text);
};

}  // namespace Whirlo
