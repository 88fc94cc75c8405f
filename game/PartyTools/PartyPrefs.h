#pragma once
#include <string>

/// The party tools' typed-preference keys and a reader that never creates a key (a tool nobody
/// customised leaves the preferences as they were).
struct PartyPrefs {
    // String
    static constexpr const char* kWheels = "spinnerWheels";
    static constexpr const char* kWheel = "spinnerWheel";
    static constexpr const char* kWheelPrefix = "spinnerWheel.";
    static constexpr const char* kCoinHistory = "coinHistory";
    // Bool
    static constexpr const char* kRemoveWinner = "spinnerRemoveWinner";
    static constexpr const char* kShowSeed = "partyShowSeed";
    static constexpr const char* kColorBlindAid = "colorBlindAid";
    // Int
    static constexpr const char* kChooserMode = "chooserMode";
    static constexpr const char* kChooserWinners = "chooserWinners";
    static constexpr const char* kChooserTeams = "chooserTeams";
    static constexpr const char* kCoinStreak = "coinStreak";
    static constexpr const char* kCoinLongest = "coinLongestStreak";
    static constexpr const char* kCoinBestOf = "coinBestOf";

    /// The Bool preference `key`, false when absent.
    static bool Flag(const std::string& key);
    /// The Int preference `key`, `fallback` when absent.
    static int Number(const std::string& key, int fallback);
    /// The String preference `key`, "" when absent.
    static std::string Words(const std::string& key);
};
