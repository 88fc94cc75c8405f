// A run's first 30 seconds show no advert, and the sound toggle silences every effect.
#include <gtest/gtest.h>

#include <filesystem>

#include "Scenario.h"

using scenario::Json;
using scenario::TempDir;

TEST(QuietStart, AColdLaunchWithConsentStoredShowsNoAdvertBeforeThirtySeconds) {
    auto d = TempDir("quiet-ads");
    // First launch: accept the policy, quit so the consent is stored.
    const std::string accept = scenario::WriteFile(
        d, "accept.json", R"({"events":[{"t":1.0,"button":"AcceptPolicyButton"},{"t":1.5,"app":"quit"}]})");
    // No --seconds is given here; the script's quit at 1.5 ends the run, after the press at 1.0.
    auto first = scenario::Run({"--headless", "--data-dir", d + "/data", "--input", accept}, d);
    ASSERT_EQ(first.exitCode, 0) << first.err;

    auto r = scenario::Run({"--headless", "--data-dir", d + "/data", "--seconds", "40"}, d);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Points into r.trace, so it is valid only while r lives; the loop keeps the last match.
    const Json* home = nullptr;
    for (const Json& j : r.trace)
        if (j["ev"] == "scene" && j["name"] == "Home") home = &j;
    ASSERT_NE(home, nullptr);  // the home screen opened with the consent stored
    // A lower bound only: a run without adverts passes too. The 40 seconds leave ten in which one
    // may appear.
    for (const Json& ad : r.Events("ad")) EXPECT_GE(ad["t"].get<double>(), 30.0) << ad.dump();
    // The loader's bar runs and ends unfrozen without covering the home screen with an advert.
    const auto scales = r.Events("timescale");
    // back() on an empty list is undefined, hence the assert; only the final scale is checked, so
    // it may take other values on the way.
    ASSERT_FALSE(scales.empty());
    EXPECT_EQ(scales.back()["value"], 1.0);
}

TEST(QuietStart, WithSoundOffNoEffectIsHeardUnmuted) {
    auto d = TempDir("quiet-sound");
    std::filesystem::create_directories(d + "/data");
    // Written before the first launch, so every run starts with sound off. Music stays on, which
    // is why the loop below has to leave music keys out.
    scenario::WriteFile(d + "/data", "(Tamsel.Audio+Data).ea", R"({"enableMusic":true,"enableSound":false})");
    struct Case {
        const char* scene;
        const char* events;
    } cases[] = {
        {"Spinner", R"({"t":1.0,"button":"SpinButton"},{"t":9.0,"button":"BackButton"})"},
        {"CoinFlip", R"({"t":1.0,"click":{"x":540,"y":1000}},{"t":5.0,"button":"BackButton"})"},
        {"FingerChooser",
         R"({"t":0.5,"button":"StartButton"},{"t":1.0,"touch":{"id":0,"phase":"began","x":300,"y":900}},)"
         R"({"t":1.0,"touch":{"id":1,"phase":"began","x":700,"y":900}},)"
         R"({"t":8.0,"touch":{"id":0,"phase":"ended","x":300,"y":900}},)"
         R"({"t":8.0,"touch":{"id":1,"phase":"ended","x":700,"y":900}},{"t":9.0,"button":"BackButton"})"},
    };
    for (const Case& c : cases) {
        // The std::string is needed because two char pointers cannot be joined with +.
        const std::string script = scenario::WriteFile(d, "s.json", std::string(R"({"events":[)") + c.events + "]}");
        auto r = scenario::Run(
            {"--headless", "--scene", c.scene, "--data-dir", d + "/data", "--seconds", "12", "--input", script}, d);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        int effects = 0;
        for (const Json& s : r.Events("sound")) {
            const std::string key = s["key"].get<std::string>();
            // rfind with position 0 can match only at the start, so this is a prefix test.
            if (key.rfind("Music", 0) == 0) continue;
            ++effects;
            // An event without a muted field reads as false and so fails as an audible effect.
            EXPECT_EQ(s.value("muted", false), true) << c.scene << ": " << s.dump();
        }
        // Without this, a script whose presses did nothing would pass, as there would be no effect
        // to check.
        EXPECT_GT(effects, 0) << c.scene << ": the script played no effect";
    }
}
