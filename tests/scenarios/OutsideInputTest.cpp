// Outside input (scripts, levels, settings assets, options) cannot hang the app or eat its
// memory, and every refusal is one clear line with a non-zero exit.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "Scenario.h"

using scenario::Json;
using scenario::TempDir;
namespace fs = std::filesystem;

namespace {

constexpr int kTimeout = 60;  // seconds; a run that hangs is killed and fails

/// A copy of the shipped content folder to damage.
std::string CopyContent(const std::string& dir) {
    const fs::path to = fs::path(dir) / "content";
    // Starting from an empty folder undoes the damage of an earlier call with the same `dir`, so a
    // caller can ask for a fresh copy for each case.
    fs::remove_all(to);
    fs::create_directories(to);
    fs::copy(fs::path(WOBBET_CONTENT_DIR) / "resources", to / "resources", fs::copy_options::recursive);
    fs::copy(fs::path(WOBBET_CONTENT_DIR) / "levels", to / "levels", fs::copy_options::recursive);
    return to.string();
}

// A file that is not valid JSON throws here, which fails the test before the app is started.
Json ReadJson(const fs::path& p) {
    return Json::parse(scenario::Slurp(p.string()));
}
void WriteJson(const fs::path& p, const Json& j) {
    scenario::WriteFile(p.parent_path().string(), p.filename().string(), j.dump());
}

}  // namespace

TEST(OutsideInput, ScriptsThatAreNotRegularFilesOrTooLargeAreRefused) {
    auto d = TempDir("outside-script");
    const std::string fifo = d + "/script.fifo";
    // Opening a FIFO for reading blocks until a writer appears, and none does here. An app that
    // simply opened the path would hang until the timeout.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Reading /dev/zero never reaches an end. The link has an ordinary .json name, so only a look
    // at its target tells it from a normal script.
    fs::create_symlink("/dev/zero", d + "/zero.json");
    // 5 << 20 is 5,242,880 spaces inside an empty event list. The text is still valid JSON, so its
    // size is the only ground for refusing it.
    const std::string big = scenario::WriteFile(d, "big.json", R"({"events":[)" + std::string(5 << 20, ' ') + "]}");
    for (const std::string& script : {fifo, std::string("/dev/zero"), d + "/zero.json", big}) {
        auto r = scenario::Run({"--headless", "--data-dir", d + "/data", "--input", script}, d, kTimeout);
        EXPECT_EQ(r.exitCode, 2) << script << "\n" << r.err;
        EXPECT_NE(r.err.find(script), std::string::npos) << r.err;
        EXPECT_LT(r.err.size(), 400u) << r.err;
    }
}

TEST(OutsideInput, LevelsThatAreFifosOrOutOfRangeStopTheAppNamingTheField) {
    auto d = TempDir("outside-level");
    const std::string content = CopyContent(d);
    const fs::path level = fs::path(content) / "levels" / "Game_0.json";
    Json j = ReadJson(level);
    // 1e39 is a valid JSON number and fits a double, but it is beyond the largest float, about
    // 3.4e38.
    j["floors"][0]["size"] = Json::array({1e39, 10});
    WriteJson(level, j);
    auto huge = scenario::Run(
        {"--headless", "--scene", "Game_0", "--content", content, "--data-dir", d + "/data", "--seconds", "2"}, d,
        kTimeout);
    EXPECT_EQ(huge.exitCode, 2) << huge.err;
    // The expected text stops right after "size", so it matches whether or not the message goes on
    // with an element index.
    EXPECT_NE(huge.err.find("Game_0.json: field 'floors[0].size"), std::string::npos) << huge.err;

    // mkfifo fails if the path already exists, so the damaged level has to go first.
    fs::remove(level);
    ASSERT_EQ(::mkfifo(level.c_str(), 0600), 0);
    auto fifo = scenario::Run(
        {"--headless", "--scene", "Game_0", "--content", content, "--data-dir", d + "/data", "--seconds", "2"}, d,
        kTimeout);
    EXPECT_EQ(fifo.exitCode, 2) << fifo.err;
    EXPECT_NE(fifo.err.find("not a regular file"), std::string::npos) << fifo.err;
}

TEST(OutsideInput, OutOfRangeSettingsStopTheAppNamingTheFileAndField) {
    // Each row damages one value. The pointer says where to write it and `named` how the app must
    // report it: "/initData/0/poolAmount" comes back as "initData[0].poolAmount".
    struct Case {
        const char* asset;
        const char* field;  // a JSON pointer
        Json value;
        const char* named;
    } cases[] = {
        {"Pool", "/initData/0/poolAmount", 2000000000, "Pool.json: field 'initData[0].poolAmount'"},
        {"Device", "/saveEvent", 7, "Device.json: field 'saveEvent'"},
        {"Device", "/fileType", "/../../x", "Device.json: field 'fileType'"},
        {"GameConfig", "/data/attackForce/x", 1e39, "GameConfig.json: field 'data.attackForce.x'"},
        {"GameConfig", "/data/bonusSizePerKill", -0.5, "GameConfig.json: field 'data.bonusSizePerKill'"},
        {"Audio", "/soundSetting/volume", 40, "Audio.json: field 'soundSetting.volume'"},
    };
    auto d = TempDir("outside-settings");
    for (const Case& c : cases) {
        // A fresh copy per row means that each run meets a single bad value, so the message can be
        // tied to that row.
        const std::string content = CopyContent(d);
        const fs::path asset = fs::path(content) / "resources" / (std::string(c.asset) + ".json");
        Json j = ReadJson(asset);
        j[Json::json_pointer(c.field)] = c.value;
        WriteJson(asset, j);
        auto r = scenario::Run({"--headless", "--content", content, "--data-dir", d + "/data", "--seconds", "1"}, d,
                               kTimeout);
        EXPECT_EQ(r.exitCode, 2) << c.asset << c.field << "\n" << r.err;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        // The data folder is d/data, so d/x lies outside it. The fileType row contains "../"
        // parts, and a file here would mean that they had been followed.
        EXPECT_FALSE(fs::exists(d + "/x")) << "a save file escaped the data folder";
    }
}

TEST(OutsideInput, OptionsOutsideTheirRangesGetAPlainMessage) {
    auto d = TempDir("outside-options");
    const std::vector<std::vector<std::string>> bad = {
        {"--seconds", "nan"},     {"--seconds", "inf"}, {"--seconds", "-3"}, {"--seconds", "0"},
        {"--fps", "nan"},         {"--fps", "0.5"},     {"--frames", "0"},   {"--screen", "00x00"},
        {"--screen", "10x99999"}, {"--at", "nan"},      {"--at", "3"},  // --at without --screenshot
    };
    for (const auto& opt : bad) {
        // The other arguments are valid, so exit code 2 can be put down to the one option added
        // below.
        std::vector<std::string> args{"--headless", "--data-dir", d + "/data"};
        args.insert(args.end(), opt.begin(), opt.end());
        auto r = scenario::Run(args, d, kTimeout);
        EXPECT_EQ(r.exitCode, 2) << opt[0] << " " << opt[1] << "\n" << r.err;
        // The message has to repeat the option's name, so the user can tell which argument was
        // refused.
        EXPECT_NE(r.err.find(opt[0]), std::string::npos) << r.err;
        EXPECT_LT(r.err.size(), 200u) << r.err;  // one line, no 300-digit bound
    }
}

TEST(OutsideInput, AHeadlessScriptWithoutQuitEndsTwoSecondsAfterItsLastEvent) {
    auto d = TempDir("outside-noquit");
    // `last` is the time of the script's final event. The trace may run two seconds past it, so to
    // 3.5 s in the first case and 3.0 s in the second.
    struct Case {
        const char* events;
        double last;
    } cases[] = {
        {R"({"t":1.5,"click":{"x":540,"y":300}})", 1.5},
        {R"({"t":1.0,"app":"pause"})", 1.0},  // ends paused: real time runs on
    };
    for (const Case& c : cases) {
        const std::string script = scenario::WriteFile(d, "s.json", std::string(R"({"events":[)") + c.events + "]}");
        auto r = scenario::Run({"--headless", "--scene", "Launch", "--data-dir", d + "/data", "--input", script}, d,
                               kTimeout);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        ASSERT_FALSE(r.trace.empty());
        // The small margin absorbs floating-point rounding in the summed frame times.
        EXPECT_LE(r.trace.back()["t"].get<double>(), c.last + 2.0 + 1e-6);
        EXPECT_EQ(r.First("quit"), nullptr);  // like a run ended by --seconds
    }
    // With neither a script nor --seconds there is no last event to count from. The run must still
    // end by itself, with exit code 0 and a note about the limit it used.
    auto unlimited = scenario::Run({"--headless", "--scene", "Launch", "--data-dir", d + "/data"}, d, kTimeout);
    EXPECT_EQ(unlimited.exitCode, 0);
    EXPECT_NE(unlimited.err.find("stopping at 10 s"), std::string::npos) << unlimited.err;
}

TEST(OutsideInput, ALostTraceIsAnErrorWithANonZeroExit) {
    auto d = TempDir("outside-trace");
    // On Linux /dev/full opens normally and then fails every write for lack of space. The error
    // therefore shows only if the app checks its writes, not just the opening of the file.
    auto r = scenario::Run(
        {"--headless", "--scene", "Launch", "--data-dir", d + "/data", "--seconds", "2", "--trace", "/dev/full"}, d,
        kTimeout);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("cannot write the trace to /dev/full"), std::string::npos) << r.err;
}
