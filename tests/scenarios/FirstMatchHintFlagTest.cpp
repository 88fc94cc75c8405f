// The first-match card from the command line: a headless run shows it only with
// --first-match-hint, it holds the arena until a tap, and a second run on the same data folder
// goes straight to the intro.
#include <gtest/gtest.h>

#include <string>

#include "tests/scenarios/Scenario.h"

namespace {

int Hints(const scenario::Result& r, const std::string& action) {
    int n = 0;
    for (auto& l : r.Events("hint"))
        if (l["action"] == action) ++n;
    return n;
}

}  // namespace

TEST(FirstMatchHintFlag, AHeadlessRunShowsTheCardOnlyWhenAskedAndOnlyOncePerDataFolder) {
    const std::string dir = scenario::TempDir("first-match-hint");
    const std::string data = dir + "/data";
    // Not asked: no card, the intro runs and hands the time scale back within the second.
    auto plain =
        scenario::Run({"--headless", "--scene", "Game_1", "--seed", "3", "--seconds", "2", "--data-dir", data}, dir);
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_EQ(plain.Events("hint").size(), 0u);

    // Asked: the card holds the arena until the tap at 1.5 s (a tap on HIT!, which swings nothing).
    const std::string script = scenario::WriteFile(dir, "input.json", R"({"events":[
 {"t":1.5,"button":"AttackButton"}]})");
    auto asked = scenario::Run({"--headless", "--scene", "Game_1", "--seed", "3", "--seconds", "4", "--data-dir", data,
                                "--first-match-hint", "--input", script},
                               dir);
    ASSERT_EQ(asked.exitCode, 0) << asked.err;
    ASSERT_EQ(Hints(asked, "shown"), 1);
    ASSERT_EQ(Hints(asked, "dismissed"), 1);
    const double dismissedAt = [&] {
        for (auto& l : asked.Events("hint"))
            if (l["action"] == "dismissed") return l["t"].get<double>();
        return -1.0;
    }();
    EXPECT_GE(dismissedAt, 1.5);
    // The time scale stays 0 until the card is gone; the intro hands it back afterwards.
    for (auto& l : asked.Events("timescale"))
        if (l["value"].get<double>() == 1.0) {
            EXPECT_GT(l["t"].get<double>(), dismissedAt);
        }
    for (auto& l : asked.Events("sound")) EXPECT_NE(l["key"], "Swing") << "the dismissing tap swung";

    // The same install again, asked or not: the card was seen.
    auto again = scenario::Run(
        {"--headless", "--scene", "Game_1", "--seed", "3", "--seconds", "2", "--data-dir", data, "--first-match-hint"},
        dir);
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.Events("hint").size(), 0u);
}
