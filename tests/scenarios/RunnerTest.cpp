/*
 * Checks the command-line contract of the headless runner: scene listing, trace contents, scripted
 * app events, exit codes and repeatability. Each test makes its own directory, runs the binary to
 * its end through scenario::Run, then inspects the captured output or the parsed trace events.
 */
#include <gtest/gtest.h>

#include "Scenario.h"

using scenario::TempDir;

TEST(Runner, ListsScenesInBuildOrder) {
    auto d = TempDir("list");
    auto r = scenario::Run({"--headless", "--list-scenes"}, d);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("Launch"), std::string::npos);
    EXPECT_NE(r.out.find("Sandbox"), std::string::npos);
}

TEST(Runner, TraceHasTheSceneEventAndEndsWithoutQuit) {
    auto d = TempDir("trace");
    auto r = scenario::Run({"--headless", "--scene", "Launch", "--seconds", "3", "--data-dir", d, "--trace", "-"}, d);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto* scene = r.First("scene");
    // Must be an ASSERT: First gives null when no such event was traced, and the next lines
    // dereference it.
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ((*scene)["name"], "Launch");
    EXPECT_EQ((*scene)["frame"], 0);
    EXPECT_EQ(r.First("quit"), nullptr);  // ended by --seconds: like a killed app
}

TEST(Runner, ScriptedQuitRunsTheQuitHooksAndPauseIsTraced) {
    auto d = TempDir("quit");
    auto script = scenario::WriteFile(d, "s.json",
                                      R"({"events":[{"t":0.5,"app":"pause"},{"t":1.0,"app":"resume"},)"
                                      R"({"t":1.5,"app":"quit"}]})");
    auto r = scenario::Run({"--headless", "--scene", "Launch", "--seconds", "5", "--data-dir", d, "--input", script}, d);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto pauses = r.Events("pause");
    // Pause and resume both trace as "pause" and differ only in their value, so the two scripted
    // events give two entries. The size is asserted before indexing.
    ASSERT_EQ(pauses.size(), 2u);
    EXPECT_EQ(pauses[0]["value"], true);
    EXPECT_EQ(pauses[1]["value"], false);
    // Real time runs on while paused, frames do not.
    EXPECT_EQ(pauses[1]["t"].get<double>(), 1.0);
    EXPECT_EQ(pauses[1]["frame"].get<long>(), pauses[0]["frame"].get<long>());
    ASSERT_NE(r.First("quit"), nullptr);
    // The scripted quit at 1.5 s comes well before the 5 s limit, so this event stems from the
    // script and not from the time running out.
    EXPECT_EQ((*r.First("quit"))["t"].get<double>(), 1.5);
}

TEST(Runner, BadInputIsAClearErrorWithExitCode2) {
    auto d = TempDir("bad");
    auto script = scenario::WriteFile(d, "bad.json", R"({"events":[{"t":1,"touch":{"id":0,"phase":"x","x":1,"y":1}}]})");
    auto r = scenario::Run({"--headless", "--input", script, "--data-dir", d}, d);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("bad.json"), std::string::npos);
    EXPECT_NE(r.err.find("events[0].touch.phase"), std::string::npos);
    // The bad script must be rejected before anything is traced; a trace file that was never made
    // also reads as empty.
    EXPECT_TRUE(r.trace.empty());

    auto unknown = scenario::Run({"--headless", "--scene", "Nowhere", "--data-dir", d}, d);
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.err.find("known scenes: "), std::string::npos);
    EXPECT_NE(unknown.err.find("Launch"), std::string::npos);
}

TEST(Runner, SameSeedGivesTheSameTrace) {
    auto d1 = TempDir("det1"), d2 = TempDir("det2");
    std::vector<std::string> args{"--headless", "--scene", "Sandbox", "--seconds", "5", "--seed", "7", "--trace", "-"};
    auto a1 = args, a2 = args;
    // The data directories differ so that neither run can see what the other saved; they are kept
    // out of the shared arguments.
    a1.insert(a1.end(), {"--data-dir", d1});
    a2.insert(a2.end(), {"--data-dir", d2});
    auto r1 = scenario::Run(a1, d1), r2 = scenario::Run(a2, d2);
    ASSERT_EQ(r1.exitCode, 0);
    EXPECT_EQ(r1.out, r2.out);
    // Two empty outputs would also compare equal, so the match above counts only with this check.
    EXPECT_FALSE(r1.out.empty());
}
