// Picks that show their seed: with the option on, the result card names the pick's seed, and a
// fresh headless run with that --seed at the default frame rate gives the same pick.
#include <gtest/gtest.h>

#include <string>

#include "Scenario.h"

using scenario::Json;
using scenario::Result;

namespace {

Result RunTool(const std::string& dir, const std::string& data, const std::string& scene, const std::string& seed,
               const std::string& events, double seconds) {
    return scenario::Run(
        {"--headless", "--scene", scene, "--seed", seed, "--data-dir", data, "--seconds", std::to_string(seconds),
         "--input", scenario::WriteFile(dir, "input-" + seed + ".json", R"({"events":[)" + events + "]}")},
        dir);
}

/// The last value of the text object `name` in the run, "" when it never changed.
std::string LastText(const Result& r, const std::string& name) {
    std::string v;
    for (auto& j : r.trace)
        if (j["ev"] == "text" && j["object"] == name) v = j["value"];
    return v;
}

}  // namespace

TEST(PartySeeds, ASpinsShownSeedReplaysTheSpinInAFreshRun) {
    auto dir = scenario::TempDir("seedspin");
    // Turn the option on in the editor, then spin twice (the second spin's seed is mixed, not the run's).
    const std::string events = R"({"t":0.5,"button":"EditWheelButton"},{"t":1.0,"button":"ShowSeedToggle"},)"
                               R"({"t":1.5,"button":"EditorDoneButton"},{"t":2.0,"button":"SpinButton"},)"
                               R"({"t":13.0,"button":"RestartButton"},{"t":14.0,"button":"SpinButton"})";
    auto first = RunTool(dir, dir + "/data", "Spinner", "77", events, 26);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    auto spins = first.Events("spin");
    ASSERT_EQ(spins.size(), 2u);
    std::vector<std::string> seeds;
    for (auto& j : first.trace)
        if (j["ev"] == "text" && j["object"] == "SpinSeed" && !j["value"].get<std::string>().empty())
            seeds.push_back(j["value"].get<std::string>().substr(5));
    ASSERT_EQ(seeds.size(), 2u);
    EXPECT_EQ(seeds[0], "77");
    EXPECT_NE(seeds[1], "77");
    // Presses on the same frame of the physics step's cycle (every sixth frame) as in the first run.
    for (size_t i = 0; i < 2; ++i) {
        auto again = RunTool(dir, dir + "/fresh" + std::to_string(i), "Spinner", seeds[i],
                             R"({"t":1.0,"button":"SpinButton"})", 12);
        ASSERT_EQ(again.exitCode, 0) << again.err;
        ASSERT_EQ(again.Events("spin").size(), 1u);
        EXPECT_EQ(again.Events("spin")[0]["index"], spins[i]["index"]) << "seed " << seeds[i];
    }
}

TEST(PartySeeds, AChooserGamesAndACoinFlipsSeedsReplayThem) {
    auto dir = scenario::TempDir("seedpick");
    // The option is one shared preference: set it from the spinner's editor, then go home and on.
    const std::string fingers = R"({"t":4.0,"touch":{"id":0,"phase":"began","x":250,"y":700}},)"
                                R"({"t":4.0,"touch":{"id":1,"phase":"began","x":800,"y":700}},)"
                                R"({"t":4.0,"touch":{"id":2,"phase":"began","x":540,"y":1300}})";
    auto setOption = RunTool(dir, dir + "/data", "Spinner", "5",
                             R"({"t":0.5,"button":"EditWheelButton"},{"t":1.0,"button":"ShowSeedToggle"},)"
                             R"({"t":1.5,"button":"EditorDoneButton"},{"t":2.0,"app":"quit"})",
                             3);
    ASSERT_EQ(setOption.exitCode, 0) << setOption.err;

    auto chooser =
        RunTool(dir, dir + "/data", "FingerChooser", "31", fingers + R"(,{"t":4.5,"button":"StartButton"})", 13);
    ASSERT_EQ(chooser.exitCode, 0) << chooser.err;
    ASSERT_EQ(chooser.Events("chooser").size(), 1u);
    const std::string seed = LastText(chooser, "ChooserSeed").substr(5);
    EXPECT_EQ(seed, "31");
    auto again =
        RunTool(dir, dir + "/data", "FingerChooser", seed, fingers + R"(,{"t":4.5,"button":"StartButton"})", 13);
    ASSERT_EQ(again.Events("chooser").size(), 1u);
    EXPECT_EQ(again.Events("chooser")[0]["winner"], chooser.Events("chooser")[0]["winner"]);

    auto coin = RunTool(dir, dir + "/data", "CoinFlip", "9",
                        R"({"t":0.5,"click":{"x":540,"y":1000}},{"t":3.0,"click":{"x":540,"y":1000}})", 5.5);
    ASSERT_EQ(coin.Events("coin").size(), 2u);
    const std::string coinSeed = LastText(coin, "CoinSeed").substr(5);
    auto coinAgain = RunTool(dir, dir + "/fresh", "CoinFlip", coinSeed, R"({"t":0.5,"click":{"x":540,"y":1000}})", 3);
    ASSERT_EQ(coinAgain.Events("coin").size(), 1u);
    EXPECT_EQ(coinAgain.Events("coin")[0]["face"], coin.Events("coin")[1]["face"]);
}
