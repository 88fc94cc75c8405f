// A match nobody joins plays exactly as it always has: a recorded input script for one person
// (the stick, the key I, the HIT button, a tap, Space and the arrows while others could join, then
// a pad plugged in and played after joining closed) gives, on every level, the trace recorded in
// tests/scenarios/fixtures/one-person (log lines aside).
//
// A deliberate change of what a level or the rules do changes these traces: record them again
// with WOBBET_RECORD_TRACES=1 (ctest -R OnePersonTrace) and say why in the commit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/scenarios/Scenario.h"

namespace {

constexpr const char* kScript = R"({"events":[
 {"t":0.3,"joystick":{"name":"Player","x":0.0,"y":1.0}},
 {"t":0.6,"key":{"code":"Space","phase":"down"}},
 {"t":0.7,"key":{"code":"Space","phase":"up"}},
 {"t":1.2,"key":{"code":"LeftArrow","phase":"down"}},
 {"t":1.8,"key":{"code":"LeftArrow","phase":"up"}},
 {"t":2.0,"joystick":{"name":"Player","x":0.7,"y":0.7}},
 {"t":2.5,"key":{"code":"Space","phase":"down"}},
 {"t":2.6,"key":{"code":"Space","phase":"up"}},
 {"t":4.0,"key":{"code":"I","phase":"down"}},
 {"t":4.1,"key":{"code":"I","phase":"up"}},
 {"t":5.0,"button":"AttackButton"},
 {"t":6.0,"joystick":{"name":"Player","x":-1.0,"y":0.0}},
 {"t":7.5,"click":{"x":700,"y":900}},
 {"t":9.0,"joystick":{"name":"Player","x":0.0,"y":0.0}},
 {"t":9.5,"pad":{"id":0,"connected":true,"name":"Pad","rumble":false}},
 {"t":10.0,"pad":{"id":0,"axis":"leftx","value":0.8}},
 {"t":11.0,"pad":{"id":0,"button":"a","phase":"down"}},
 {"t":11.1,"pad":{"id":0,"button":"a","phase":"up"}},
 {"t":12.0,"pad":{"id":0,"axis":"leftx","value":0.0}},
 {"t":12.0,"pad":{"id":0,"axis":"lefty","value":-0.9}},
 {"t":14.0,"pad":{"id":0,"axis":"lefty","value":0.0}},
 {"t":14.5,"key":{"code":"Space","phase":"down"}},
 {"t":14.6,"key":{"code":"Space","phase":"up"}}]})";

/// The trace without its log lines (what the program says about itself may change freely).
std::string GameLines(const std::string& trace) {
    std::istringstream in(trace);
    std::string line, out;
    while (std::getline(in, line))
        if (line.find(R"("ev":"log")") == std::string::npos) out += line + "\n";
    return out;
}

class OnePersonTrace : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(OnePersonTrace, ARecordedScriptGivesTheRecordedTrace) {
    const std::string scene = "Game_" + std::to_string(GetParam());
    const std::string dir = scenario::TempDir("one-person-" + scene);
    const std::string script = scenario::WriteFile(dir, "input.json", kScript);
    const auto r = scenario::Run({"--headless", "--scene", scene, "--seed", "3", "--input", script, "--seconds", "30",
                                  "--data-dir", dir + "/data"},
                                 dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string got = GameLines(scenario::Slurp(dir + "/trace.jsonl"));
    EXPECT_EQ(got.find(R"("ev":"join")"), std::string::npos) << "nobody joins this match";
    const std::string fixture = std::string(WOBBET_SCENARIO_FIXTURES) + "/one-person/" + scene + ".jsonl";
    if (const char* rec = std::getenv("WOBBET_RECORD_TRACES"); rec && *rec == '1') {
        std::filesystem::create_directories(std::filesystem::path(fixture).parent_path());
        std::ofstream(fixture, std::ios::binary) << got;
        GTEST_SKIP() << "recorded " << fixture;
    }
    const std::string want = scenario::Slurp(fixture);
    ASSERT_FALSE(want.empty()) << "no recorded trace at " << fixture;
    // The first line that differs, rather than two whole traces.
    std::istringstream a(got), b(want);
    std::string la, lb;
    for (int n = 1;; ++n) {
        const bool moreA = static_cast<bool>(std::getline(a, la)), moreB = static_cast<bool>(std::getline(b, lb));
        if (!moreA && !moreB) break;
        ASSERT_EQ(la, lb) << scene << ", line " << n << " of the trace (WOBBET_RECORD_TRACES=1 records it again)";
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, OnePersonTrace, ::testing::Range(0, 10),
                         [](const auto& p) { return "Game_" + std::to_string(p.param); });
