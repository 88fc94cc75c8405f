// The coin flip through the headless runner: ignored taps, the tally on screen at the landing,
// and tallies kept across runs by the quit-time save.
#include <gtest/gtest.h>

#include <string>

#include "Scenario.h"

using scenario::Json;
using scenario::Result;

namespace {

// Splices events, a comma-separated list of JSON objects, into the script's array; an empty string
// gives a valid empty list. The caller supplies dir, so two calls with the same one share their
// data directory and the second starts from what the first saved.
Result RunCoin(const std::string& dir, const std::string& events, double seconds) {
    return scenario::Run({"--headless", "--scene", "CoinFlip", "--data-dir", dir + "/data", "--seconds",
                          std::to_string(seconds), "--input",
                          scenario::WriteFile(dir, "input.json", R"({"events":[)" + events + "]}")},
                         dir);
}

int Count(const Result& r, const std::string& ev, const std::string& key) {
    int n = 0;
    // Each match adds a bool as 0 or 1. An empty key counts every event of the kind, and value()
    // with a default lets an event without a key field simply not match.
    for (auto& j : r.trace) n += j["ev"] == ev && (key.empty() || j.value("key", "") == key);
    return n;
}

}  // namespace

TEST(PartyCoin, TwoTapsWithinTwoSecondsGiveOneFlipAndTheFace1TallyChangesAtTheLanding) {
    // Seeds until the flip draws face 1.
    bool sawFace1 = false;
    // Stops at the first seed that lands on face 1. If all eight land on face 0, the check after
    // the loop fails, so the tally checks cannot be skipped unnoticed.
    for (int seed = 1; seed <= 8 && !sawFace1; ++seed) {
        auto dir = scenario::TempDir("coin2-" + std::to_string(seed));
        auto r = scenario::Run({"--headless", "--scene", "CoinFlip", "--seed", std::to_string(seed), "--data-dir",
                                dir + "/data", "--seconds", "4", "--input",
                                scenario::WriteFile(dir, "input.json",
                                                    R"({"events":[{"t":1.0,"click":{"x":540,"y":1000}},)"
                                                    R"({"t":2.0,"click":{"x":540,"y":1000}}]})")},
                               dir);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // The taps come at 1.0 and 2.0, so a second tap that was not ignored would show up here as
        // a second flip sound.
        EXPECT_EQ(Count(r, "sound", "CoinFlip"), 1);
        auto coins = r.Events("coin");
        ASSERT_EQ(coins.size(), 1u);
        EXPECT_NEAR(coins[0]["t"].get<double>(), 3.0, 1e-6);  // two seconds after the tap
        EXPECT_EQ(Count(r, "sound", "GameOver2"), 1);
        if (coins[0]["face"] != 1) continue;
        sawFace1 = true;
        // "1" on the face-1 tally from the landing's frame on, not before; face 0 untouched.
        int changes = 0;
        for (auto& j : r.trace) {
            if (j["ev"] != "text") continue;
            EXPECT_NE(j["object"], "SpinResult0");
            if (j["object"] == "SpinResult1") {
                ++changes;
                EXPECT_EQ(j["value"], "1");
                // Compares frames rather than times: the tally must change in the very frame that
                // reports the landing.
                EXPECT_EQ(j["frame"], coins[0]["frame"]);
            }
        }
        // The checks inside the loop pass when no text event matches, so the count proves that the
        // change happened, and only once.
        EXPECT_EQ(changes, 1);
    }
    EXPECT_TRUE(sawFace1);
}

TEST(PartyCoin, AFlipMayShowAnAdvertAndStillLandsOnTime) {
    // Past the run's first 30 seconds a flip asks for an advert; the coin lands under it.
    auto dir = scenario::TempDir("coinad");
    auto r = RunCoin(dir, R"({"t":31.0,"click":{"x":540,"y":1000}})", 34);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto ads = r.Events("ad");
    auto coins = r.Events("coin");
    ASSERT_EQ(ads.size(), 1u);
    ASSERT_EQ(coins.size(), 1u);
    // The advert comes at the time of the tap and the landing still two seconds later, 31 + 2 =
    // 33, so the advert adds no delay.
    EXPECT_NEAR(ads[0]["t"].get<double>(), 31.0, 1e-6);
    EXPECT_NEAR(coins[0]["t"].get<double>(), 33.0, 1e-6);
}

TEST(PartyCoin, TheBackButtonGoesHomeWithoutAFlip) {
    auto dir = scenario::TempDir("coinback");
    auto r = RunCoin(dir, R"({"t":1.0,"button":"BackButton"})", 2);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Count(r, "sound", "CoinFlip"), 0);
    EXPECT_EQ(Count(r, "sound", "Btn"), 1);
    EXPECT_EQ(r.Events("scene").back()["name"], "Home");
}

TEST(PartyCoin, TalliesPersistAcrossTwoRunsWithAQuitBetween) {
    auto dir = scenario::TempDir("coinkeep");
    // Taps 2.5 seconds apart outlast the two-second flip, so none is ignored: the landings fall at
    // 3.0, 5.5 and 8.0, and the quit at 8.5 follows the last.
    auto first = RunCoin(dir,
                         R"({"t":1.0,"click":{"x":540,"y":1000}},{"t":3.5,"click":{"x":300,"y":600}},)"
                         R"({"t":6.0,"click":{"x":800,"y":1500}},{"t":8.5,"app":"quit"})",
                         10);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    int counts[2] = {0, 0};
    for (auto& j : first.Events("coin")) ++counts[j["face"].get<int>()];
    ASSERT_EQ(counts[0] + counts[1], 3);
    const auto saved = Json::parse(scenario::Slurp(dir + "/data/(Whirlo.UICoin+Data).ea"));
    EXPECT_EQ(saved["result0"], counts[0]);
    EXPECT_EQ(saved["result1"], counts[1]);

    // The next run shows them as it starts.
    auto second = RunCoin(dir, "", 1);
    ASSERT_EQ(second.exitCode, 0) << second.err;
    for (int face = 0; face < 2; ++face) {
        if (counts[face] == 0) continue;  // "0" is what the screen shows anyway
        bool shown = false;
        // Each text event for the tally overwrites shown, so the last one decides: it must hold
        // the saved count and come in frame 0 or 1.
        for (auto& j : second.trace)
            if (j["ev"] == "text" && j["object"] == "SpinResult" + std::to_string(face))
                shown = j["value"] == std::to_string(counts[face]) && j["frame"].get<int>() <= 1;
        EXPECT_TRUE(shown) << face;
    }
}
