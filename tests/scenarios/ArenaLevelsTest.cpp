// Every arena level played headless by the autopilot reaches a result within ten simulated
// minutes, with the match's milestones in a lawful order; and a run is repeatable.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "tests/scenarios/Scenario.h"

namespace {

using scenario::Json;

/// Runs wobbet with `args` and the trace on its standard output, reading the trace as it comes,
/// and stops the run (SIGTERM) once `done` says so, or lets it end by itself.
std::vector<Json> RunUntil(const std::vector<std::string>& args, const std::function<bool(const Json&)>& done) {
    // fds[0] is the read end and fds[1] the write end. A failed pipe gives an empty trace, which
    // the callers' own checks then report as a failure.
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        // Descriptor 1 must point at the pipe before the two originals are closed. Afterwards the
        // new program holds the pipe only as its standard output.
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        // Line-buffered standard output, so each trace line arrives when it is written.
        std::vector<std::string> all{"stdbuf", "-oL", WOBBET_BIN, "--trace", "-"};
        all.insert(all.end(), args.begin(), args.end());
        // argv borrows the character buffers of `all`, so `all` must not change between here and
        // execvp. The list has to end with a null pointer.
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        // The child leaves with _exit on failure, so the exit handlers and unflushed buffers it
        // copied from the test process do not run a second time here.
        if (!std::freopen("/dev/null", "w", stderr)) _exit(126);
        // execvp returns only when it fails, so the line after it is reached only if stdbuf could
        // not be started.
        execvp("stdbuf", argv.data());
        _exit(127);
    }
    // The parent has to give up its own write end. While it stayed open, fgets would never see the
    // end of the stream and the loop would hang after the child had exited.
    close(fds[1]);
    std::vector<Json> trace;
    FILE* in = fdopen(fds[0], "r");
    char buf[8192];
    std::string line;
    bool stopped = false;
    while (in && std::fgets(buf, sizeof buf, in)) {
        // fgets delivers at most 8191 characters at a time, so a longer trace line comes in pieces
        // that are joined until the newline arrives. A last line cut off without a newline is
        // dropped.
        line += buf;
        if (line.empty() || line.back() != '\n') continue;
        // Standard output may carry other text too; only lines that open a JSON object count as
        // trace.
        if (line[0] == '{') {
            trace.push_back(Json::parse(line, nullptr, false));
            if (!stopped && done(trace.back())) {
                // The signal is sent once, but reading goes on to the end of the stream. The trace
                // can therefore hold lines written after the one that satisfied `done`, and the
                // child cannot block on a full pipe while it shuts down.
                kill(pid, SIGTERM);
                stopped = true;
            }
        }
        line.clear();
    }
    if (in) std::fclose(in);
    int status = 0;
    // Reaps the child. Its exit status is not passed on, so callers judge the run by its trace
    // alone.
    waitpid(pid, &status, 0);
    return trace;
}

struct LevelRun {
    int level;
    unsigned seed;
};

// Level 4 with seed 2 becomes "Game_4_seed2". Both numbers are needed because gtest wants unique
// names, and it accepts only letters, digits and underscores in them.
std::string Name(const ::testing::TestParamInfo<LevelRun>& p) {
    return "Game_" + std::to_string(p.param.level) + "_seed" + std::to_string(p.param.seed);
}

class ArenaLevel : public ::testing::TestWithParam<LevelRun> {};

}  // namespace

TEST_P(ArenaLevel, TheAutopilotReachesAResultWithTheMilestonesInALawfulOrder) {
    const LevelRun& r = GetParam();
    const std::string scene = "Game_" + std::to_string(r.level);
    // Each run saves into a folder of its own, never the user's data.
    const std::string data = scenario::TempDir(scene + "-seed" + std::to_string(r.seed));
    // Stop once the results screen has opened after the decision (2 s of real time later).
    const auto trace = RunUntil({"--headless", "--scene", scene, "--seed", std::to_string(r.seed), "--autopilot",
                                 "--seconds", "600", "--data-dir", data},
                                [](const Json& l) {
                                    // The event name has to be tested first. In a "text" line
                                    // `value` holds a string, and asking for it as a boolean would
                                    // throw; the short circuit keeps such lines away from the last
                                    // test.
                                    return l.value("ev", "") == "active" && l.value("object", "") == "GameOverPanel" &&
                                           l.value("value", false);
                                });
    // Cleaning up before the first assertion means that an early return leaves no folder behind.
    // The error_code form keeps a failed removal from throwing.
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    // Points into `trace`, which is const and outlives it. It stays null if the run never loaded a
    // scene, and the ASSERT below then stops before it is dereferenced.
    const Json* first = nullptr;
    for (const Json& l : trace)
        if (!first && l.value("ev", "") == "scene") first = &l;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ((*first)["name"], scene);
    EXPECT_EQ((*first)["index"], r.level) << "the levels come first in the build order";

    std::set<std::uint64_t> dead;
    std::uint64_t playerId = 0, bossId = 0;
    bool playerDead = false, bossSeen = false;
    int aiDeathsBeforeBoss = 0, matches = 0;
    std::string result;
    double resultAt = -1;
    // Starts at -1 so that a kill line with no death before it cannot match a real frame.
    long lastDeathFrame = -1;
    std::uint64_t lastDeathId = 0;
    std::string levelText;
    // One pass in trace order. Each check relies on what earlier lines have set, so it tests the
    // order of the events as well as their content.
    for (const Json& l : trace) {
        const std::string ev = l.value("ev", "");
        if (ev == "text" && l.value("object", "") == "LevelLabel") levelText = l.value("value", "");
        if (ev == "death") {
            const auto id = l["id"].get<std::uint64_t>();
            EXPECT_TRUE(dead.insert(id).second) << "a fighter died twice: " << l.dump();
            lastDeathFrame = l["frame"].get<long>();
            lastDeathId = id;
            if (l["fighter"] == "Player") {
                playerId = id;
                // Only a death before the result counts as the user's defeat; one that comes after
                // the match line leaves the flag alone.
                if (matches == 0) playerDead = true;
            } else if (!bossSeen) {
                // Counting ends once the boss has appeared, so its own death and later ones do not
                // enter the total that the boss event checks.
                ++aiDeathsBeforeBoss;
            }
        }
        if (ev == "kill") {
            // A death line must come before its kill line. If fighter 5 dies in frame 300, the
            // next kill has to carry frame 300 and victimId 5.
            EXPECT_EQ(l["frame"].get<long>(), lastDeathFrame) << "a kill comes with its death: " << l.dump();
            EXPECT_EQ(l["victimId"].get<std::uint64_t>(), lastDeathId) << l.dump();
            EXPECT_GE(l["points"].get<int>(), 1);
        }
        if (ev == "boss") {
            // These checks read the state from before this event; bossSeen is set only after them,
            // so a second boss line fails here.
            EXPECT_FALSE(bossSeen) << "one boss per match";
            EXPECT_FALSE(playerDead) << "the boss drops only while the user's fighter lives";
            EXPECT_EQ(aiDeathsBeforeBoss, 9) << "the boss drops when the last ordinary AI fighter dies";
            EXPECT_EQ(matches, 0);
            bossSeen = true;
            bossId = l["id"].get<std::uint64_t>();
        }
        if (ev == "match") {
            ++matches;
            result = l.value("result", "");
            resultAt = l["t"].get<double>();
            EXPECT_LE(resultAt, 600.0);
            EXPECT_FALSE(l.value("winner", "").empty());
            if (result == "victory") {
                EXPECT_TRUE(bossSeen) << "the boss comes before any victory";
                // The boss's death line must already have been read, which means it has to precede
                // the match line. The check on lastDeathId further requires that no one died
                // between the two.
                EXPECT_TRUE(dead.count(bossId)) << "victory needs the boss dead";
                EXPECT_FALSE(playerDead);
                EXPECT_EQ(lastDeathId, bossId);
            } else {
                // Whatever is not "victory" must be exactly "defeat", so an empty or unknown
                // result fails here.
                EXPECT_EQ(result, "defeat");
                EXPECT_TRUE(playerDead) << "a defeat is the user's fighter's death";
                EXPECT_EQ(lastDeathId, playerId);
            }
        }
    }
    // Properties go into the gtest report and do not affect the verdict. They are recorded before
    // the closing checks, so failed runs carry them too.
    RecordProperty("outcome", result);
    RecordProperty("resultAt", std::to_string(resultAt));
    RecordProperty("bossDropped", bossSeen ? "yes" : "no");
    EXPECT_EQ(matches, 1) << scene << " seed " << r.seed << " reached no result (or more than one)";
    // The label counts from one and the scene from zero: Game_0 must show "LEVEL 1". levelText
    // holds the last text the label was given.
    EXPECT_EQ(levelText, "LEVEL " + std::to_string(r.level + 1));
}

// By default this makes 10 levels times 3 seeds, 30 runs; ARENA_SEEDS=20 makes 200.
INSTANTIATE_TEST_SUITE_P(EveryLevel, ArenaLevel, ::testing::ValuesIn([] {
                             // Seeds 1, 2 and 3; ARENA_SEEDS=N runs seeds 1..N instead (a longer soak).
                             unsigned seeds = 3;
                             // atoi turns text that is not a number into 0, and max raises zero or
                             // a negative value to 1, so at least seed 1 runs on every level.
                             if (const char* n = std::getenv("ARENA_SEEDS"))
                                 seeds = static_cast<unsigned>(std::max(1, std::atoi(n)));
                             std::vector<LevelRun> runs;
                             for (int level = 0; level < 10; ++level)
                                 for (unsigned seed = 1; seed <= seeds; ++seed) runs.push_back({level, seed});
                             return runs;
                         }()),
                         Name);

TEST(ArenaDeterminism, TheSameLevelSeedAndScriptGiveTheSameTraceTwice) {
    const std::string dir = scenario::TempDir("arena-determinism");
    const std::string script = scenario::WriteFile(dir, "input.json", R"({"events":[
 {"t":1.5,"joystick":{"name":"Player","x":0.0,"y":1.0}},
 {"t":3.0,"joystick":{"name":"Player","x":0.7,"y":0.7}},
 {"t":4.0,"key":{"code":"I","phase":"down"}},
 {"t":4.1,"key":{"code":"I","phase":"up"}},
 {"t":5.0,"button":"AttackButton"},
 {"t":6.0,"joystick":{"name":"Player","x":-1.0,"y":0.0}},
 {"t":7.5,"click":{"x":700,"y":900}},
 {"t":9.0,"joystick":{"name":"Player","x":0.0,"y":-1.0}},
 {"t":11.0,"joystick":{"name":"Player","x":0.0,"y":0.0}}]})");
    auto run = [&](const std::string& name) {
        // Each run writes to a subfolder of its own, so the second trace cannot overwrite the
        // first.
        const std::string sub = dir + "/" + name;
        std::filesystem::create_directories(sub);
        const auto r = scenario::Run({"--headless", "--scene", "Game_6", "--seed", "7", "--input", script, "--seconds",
                                      "40", "--trace", sub + "/trace.jsonl"},
                                     sub);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return scenario::Slurp(sub + "/trace.jsonl");
    };
    const std::string ta = run("a"), tb = run("b");
    // Two empty traces would compare equal, and so would two runs in which nothing happened. This
    // check and the next rule out both before the comparison.
    ASSERT_FALSE(ta.empty());
    EXPECT_NE(ta.find("\"ev\":\"death\""), std::string::npos) << "the run should contain some fighting";
    EXPECT_EQ(ta, tb);
}

TEST(ArenaRestart, TheHudRestartButtonPlaysTheButtonSoundAndLoadsARandomLevel) {
    const std::string dir = scenario::TempDir("arena-restart");
    const std::string script = scenario::WriteFile(dir, "input.json", R"({"events":[
 {"t":2.0,"button":"RestartButton"}]})");
    const auto r =
        scenario::Run({"--headless", "--scene", "Game_4", "--seed", "5", "--input", script, "--seconds", "4"}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto scenes = r.Events("scene");
    ASSERT_EQ(scenes.size(), 2u);
    const std::string next = scenes[1]["name"];
    EXPECT_EQ(next.rfind("Game_", 0), 0u) << next;
    // The scene's index must equal the number in its name: "Game_7" has to report 7. The level
    // itself is not fixed here, only its form.
    EXPECT_EQ(scenes[1]["index"], std::stoi(next.substr(5)));
    // The button sound comes before the new level, in the frame of the click.
    bool btnBefore = false;
    // The restart may pick the starting level again, and then the first scene line has the same
    // name as the second. The frame comparison keeps the loop from stopping at that first line.
    for (const auto& l : r.trace) {
        if (l["ev"] == "scene" && l["name"] == next && l["frame"] > scenes[0]["frame"]) break;
        if (l["ev"] == "sound" && l["key"] == "Btn") btnBefore = true;
    }
    EXPECT_TRUE(btnBefore);
    // The new level runs its own intro: the time scale is back to 1 at the end.
    const auto ts = r.Events("timescale");
    ASSERT_FALSE(ts.empty());
    EXPECT_EQ(ts.back()["value"], 1.0);
}

namespace {
class CouchLevel : public ::testing::TestWithParam<int> {};
}  // namespace

// Four people played by the autopilot: they join during the intro, and the match ends by the
// rules for several people (the last person standing, or everyone out). Two bots left on equal
// terms after the boss can trade blows for minutes before one goes in (Game_4 takes 854 s), so the
// run may go on for 20 minutes of play; it stops at the results.
TEST_P(CouchLevel, FourPeopleByTheAutopilotReachAResult) {
    const std::string scene = "Game_" + std::to_string(GetParam());
    const std::string data = scenario::TempDir(scene + "-couch");
    const auto trace = RunUntil({"--headless", "--scene", scene, "--seed", "1", "--autopilot", "--players", "4",
                                 "--seconds", "1200", "--data-dir", data},
                                [](const Json& l) {
                                    return l.value("ev", "") == "active" && l.value("object", "") == "GameOverPanel" &&
                                           l.value("value", false);
                                });
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    std::set<std::string> joined, peopleDead;
    int matches = 0, deathsBeforeJoins = 0;
    for (const Json& l : trace) {
        const std::string ev = l.value("ev", "");
        if (ev == "join") joined.insert(l.value("name", ""));
        if (ev == "death") {
            // Three people have to join, since the user's fighter has no join line. Any death read
            // before the third distinct name counts against the run.
            if (joined.size() < 3) ++deathsBeforeJoins;
            const std::string who = l.value("fighter", "");
            // AI fighters die in the same stream, so only the four people's names are collected.
            if (who == "Player" || who == "P2" || who == "P3" || who == "P4") peopleDead.insert(who);
        }
        if (ev == "match") {
            ++matches;
            ASSERT_TRUE(l.contains("player")) << l.dump();
            if (l["result"] == "victory") {
                EXPECT_GE(l["player"].get<int>(), 0) << "a person wins: " << l.dump();
                // The set is read at the moment of the match line: four people less the winner
                // leaves three dead, while a defeat needs all four.
                EXPECT_EQ(peopleDead.size(), 3u) << "the last person standing wins";
            } else {
                EXPECT_EQ(peopleDead.size(), 4u) << "a defeat is everyone out";
            }
        }
    }
    EXPECT_EQ(joined, (std::set<std::string>{"P2", "P3", "P4"}));
    EXPECT_EQ(deathsBeforeJoins, 0) << "they join during the intro";
    EXPECT_EQ(matches, 1) << scene << " reached no result (or more than one)";
}

// Range excludes its upper end, so this covers Game_0 to Game_9.
INSTANTIATE_TEST_SUITE_P(EveryLevel, CouchLevel, ::testing::Range(0, 10),
                         [](const auto& p) { return "Game_" + std::to_string(p.param); });

TEST(CouchDeterminism, TheSameLevelAndSeedWithTwoPeopleGiveTheSameTraceTwice) {
    std::vector<std::string> traces;
    for (int run = 0; run < 2; ++run) {
        const std::string dir = scenario::TempDir("couch-det" + std::to_string(run));
        const auto r = scenario::Run({"--headless", "--scene", "Game_3", "--seed", "4", "--autopilot", "--players",
                                      "2", "--seconds", "40", "--data-dir", dir + "/data"},
                                     dir);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // Without a join the comparison would only cover a match for one person.
        EXPECT_FALSE(r.Events("join").empty());
        // The trace is read into memory before its folder is removed below.
        traces.push_back(scenario::Slurp(dir + "/trace.jsonl"));
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    EXPECT_FALSE(traces[0].empty());
    EXPECT_EQ(traces[0], traces[1]);
}
