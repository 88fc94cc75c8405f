// The app ends cleanly when asked by a signal: SIGINT, SIGTERM and SIGHUP run the quit step
// (the records are saved, the trace ends with `quit`), headless and in a window. Without a
// display a window run says so at once.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Scenario.h"
#include "tests/engine/render/XvfbDisplay.h"

using scenario::Json;
using scenario::TempDir;

namespace {

using Clock = std::chrono::steady_clock;

struct Child {
    pid_t pid = -1;
    std::string dir;
};

/// Starts wobbet with `args`, its output in `dir`; `env` entries ("NAME=value", or "NAME" to
/// remove) change the child's environment.
Child Start(const std::vector<std::string>& args, const std::string& dir, const std::vector<std::string>& env = {}) {
    Child c;
    c.dir = dir;
    c.pid = fork();
    if (c.pid == 0) {
        for (const std::string& e : env) {
            const auto eq = e.find('=');
            if (eq == std::string::npos)
                unsetenv(e.c_str());
            else
                setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
        }
        const int out = open((dir + "/out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open((dir + "/err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(err, 2);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(WOBBET_BIN));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(WOBBET_BIN, argv.data());
        _exit(127);
    }
    return c;
}

/// Waits up to `limit` seconds; returns the exit code, or -1 (killed) on a timeout or a death
/// by signal.
int Wait(const Child& c, double limit) {
    const auto end = Clock::now() + std::chrono::duration<double>(limit);
    int status = 0;
    while (Clock::now() < end) {
        const pid_t r = waitpid(c.pid, &status, WNOHANG);
        if (r == c.pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(c.pid, SIGKILL);
    waitpid(c.pid, &status, 0);
    return -1;
}

/// Waits until the run shows its first frame (the social stand-in writes its start line then),
/// then `more` seconds; a slow start on a loaded machine only delays the signal.
void WaitForFirstFrame(const std::string& dir, double more) {
    const auto end = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < end && !std::filesystem::exists(dir + "/data/social.log"))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::duration<double>(more));
}

std::vector<Json> Trace(const std::string& dir) {
    std::vector<Json> lines;
    std::istringstream in(scenario::Slurp(dir + "/trace.jsonl"));
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] == '{') lines.push_back(Json::parse(line));
    return lines;
}

/// The consent popup is accepted at t = 1 s; the run would go on for a long time.
std::vector<std::string> AcceptingRun(const std::string& dir, bool headless) {
    const std::string input =
        scenario::WriteFile(dir, "input.json", R"({"events":[{"t":1.0,"button":"AcceptPolicyButton"}]})");
    // Headless, the simulated clock runs thousands of times faster than real time.
    std::vector<std::string> args{"--data-dir", dir + "/data",        "--input",   input,
                                  "--trace",    dir + "/trace.jsonl", "--seconds", headless ? "10000000" : "600"};
    if (headless) args.insert(args.begin(), "--headless");
    return args;
}

/// After a quit that saved the acceptance, the next launch goes to Home without the popup.
void ExpectAcceptanceRemembered(const std::string& dir) {
    const std::string again = dir + "/again";
    std::filesystem::create_directories(again);
    auto r = scenario::Run({"--headless", "--data-dir", dir + "/data", "--seconds", "4"}, again);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    bool home = false, popup = false;
    for (auto& j : r.trace) {
        if (j["ev"] == "scene" && j["name"] == "Home") home = true;
        if (j["ev"] == "active" && j["object"] == "PolicyPopup" && j["value"] == true) popup = true;
    }
    EXPECT_TRUE(home);
    EXPECT_FALSE(popup);
}

void ExpectQuitStep(const std::string& dir, bool windowed) {
    // The quit event, then the records' saves; besides them only what tearing the scene down
    // leaves (a half-run loader putting the time scale back and hiding its panel), no play.
    const auto trace = Trace(dir);
    size_t quit = trace.size();
    for (size_t i = 0; i < trace.size(); ++i)
        if (trace[i]["ev"] == "quit") quit = i;
    ASSERT_LT(quit, trace.size()) << "no quit event";
    bool savedLoader = false;
    for (size_t i = quit + 1; i < trace.size(); ++i) {
        const std::string ev = trace[i]["ev"];
        EXPECT_TRUE(ev == "file" || ev == "timescale" || ev == "active" || ev == "log") << trace[i].dump();
        if (trace[i]["op"] == "save" && trace[i]["name"] == "(Loader+Data).ea") savedLoader = true;
    }
    EXPECT_TRUE(savedLoader);
    EXPECT_TRUE(std::filesystem::exists(dir + "/data/(Loader+Data).ea"));
    // What was changed before the signal was saved: the press hid the popup, so the next launch
    // skips it. (A window run on a crowded machine may not have reached the press yet.)
    bool pressed = false;
    for (size_t i = 0; i < quit; ++i)
        if (trace[i]["ev"] == "active" && trace[i]["object"] == "PolicyPopup" && trace[i]["value"] == false)
            pressed = true;
    if (pressed || !windowed) ExpectAcceptanceRemembered(dir);
}

struct SignalCase {
    int sig;
    const char* name;
};
const SignalCase kSignals[] = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}};

}  // namespace

TEST(QuitSignal, HeadlessRunsTheQuitStepOnEachSignal) {
    for (const SignalCase& s : kSignals) {
        const std::string dir = TempDir(std::string("sig-headless-") + s.name);
        Child c = Start(AcceptingRun(dir, true), dir);
        // The simulated clock runs far ahead of real time: the press is long done by then.
        WaitForFirstFrame(dir, 1.0);
        kill(c.pid, s.sig);
        EXPECT_EQ(Wait(c, 20), 0) << s.name << ": " << scenario::Slurp(dir + "/err.txt");
        ExpectQuitStep(dir, false);
    }
}

TEST(QuitSignal, WindowRunsTheQuitStepOnEachSignal) {
    render_test::XvfbDisplay display;
    if (!display.ok()) GTEST_SKIP() << "no virtual display: " << display.why();
    for (const SignalCase& s : kSignals) {
        const std::string dir = TempDir(std::string("sig-window-") + s.name);
        Child c = Start(AcceptingRun(dir, false), dir);
        // Real time in a window: the press comes at 1 s.
        WaitForFirstFrame(dir, 3.0);
        kill(c.pid, s.sig);
        EXPECT_EQ(Wait(c, 20), 0) << s.name << ": " << scenario::Slurp(dir + "/err.txt");
        EXPECT_NE(scenario::Slurp(dir + "/err.txt").find(std::string("wobbet: ") + s.name + ": saving and quitting"),
                  std::string::npos);
        ExpectQuitStep(dir, true);
    }
}

TEST(NoDisplay, AWindowRunEndsAtOnceWithOneLineSuggestingHeadless) {
    struct Case {
        const char* what;
        std::vector<std::string> env;
    } cases[] = {
        {"nothing set", {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}},
        {"a display nobody serves", {"DISPLAY=:187", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}},
        {"a Wayland socket nobody serves", {"DISPLAY", "WAYLAND_DISPLAY=wobbet-nobody", "SDL_VIDEODRIVER"}},
    };
    for (const Case& c : cases) {
        const std::string dir = TempDir("nodisplay");
        const auto start = Clock::now();
        Child child = Start({"--data-dir", dir + "/data"}, dir, c.env);
        const int rc = Wait(child, 10);
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        const std::string err = scenario::Slurp(dir + "/err.txt");
        EXPECT_EQ(rc, 1) << c.what << ": " << err;
        EXPECT_LT(took, 2.0) << c.what;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.what << ": " << err;
        EXPECT_EQ(err.rfind("wobbet: cannot open a window (no display", 0), 0u) << c.what << ": " << err;
        EXPECT_NE(err.find("--headless"), std::string::npos) << c.what;
    }
}

TEST(WindowPlacement, APersonsRunRemembersTheWindowAndTheNextOneOpensThere) {
    render_test::XvfbDisplay display;
    if (!display.ok()) GTEST_SKIP() << "no virtual display: " << display.why();
    const std::string dir = TempDir("placement");
    auto runAndQuit = [&](std::vector<std::string> extra) {
        std::vector<std::string> args{"--data-dir", dir + "/data", "--scene", "Home", "--seconds", "60"};
        args.insert(args.end(), extra.begin(), extra.end());
        Child c = Start(args, dir);
        WaitForFirstFrame(dir, 1.0);
        kill(c.pid, SIGTERM);
        EXPECT_EQ(Wait(c, 20), 0) << scenario::Slurp(dir + "/err.txt");
        // The typed preferences record (plain JSON in the test settings).
        const std::string text = scenario::Slurp(dir + "/data/(Tamsel.PrefStore).ea");
        return Json::parse(text.substr(text.find('{')));
    };
    auto ints = [](const Json& prefs) {
        std::map<std::string, int> m;
        for (size_t i = 0; i < prefs["Int"]["Keys"].size(); ++i)
            m[prefs["Int"]["Keys"][i].get<std::string>()] = prefs["Int"]["Values"][i].get<int>();
        return m;
    };
    const Json first = runAndQuit({"--window", "700x500"});
    auto a = ints(first);
    EXPECT_EQ(a["windowWidth"], 700);
    EXPECT_EQ(a["windowHeight"], 500);
    // Other settings may sit beside it in the Bool table (read with their defaults).
    bool sawFullscreen = false;
    for (size_t i = 0; i < first["Bool"]["Keys"].size(); ++i) {
        if (first["Bool"]["Keys"][i] != "fullscreen") continue;
        sawFullscreen = true;
        EXPECT_EQ(first["Bool"]["Values"][i], false);
    }
    EXPECT_TRUE(sawFullscreen);
    // No --window: the remembered size and place, not a fresh comfortable one.
    auto b = ints(runAndQuit({}));
    EXPECT_EQ(b["windowWidth"], 700);
    EXPECT_EQ(b["windowHeight"], 500);
    EXPECT_EQ(b["windowX"], a["windowX"]);
    EXPECT_EQ(b["windowY"], a["windowY"]);
}

TEST(QuitSignal, TheDisplayGoingAwayRunsTheQuitStep) {
    // The user logs out: the X server ends under the window.
    render_test::XvfbServer server;
    if (!server.ok()) GTEST_SKIP() << server.why();

    const std::string dir = TempDir("display-lost");
    Child c =
        Start(AcceptingRun(dir, false), dir, {"DISPLAY=" + server.display(), "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    WaitForFirstFrame(dir, 3.0);
    server.Stop();
    EXPECT_EQ(Wait(c, 20), 0) << scenario::Slurp(dir + "/err.txt");
    EXPECT_NE(scenario::Slurp(dir + "/err.txt").find("wobbet: the display went away: saving and quitting"),
              std::string::npos);
    ExpectQuitStep(dir, true);
}
