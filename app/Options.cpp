/*
 * Turns the command line into AppOptions with CLI11, then makes the checks that need more than one
 * option or a parsed size. Options are bound by reference, so parsing writes straight into the
 * caller's struct; ranges, the two WxH strings and the screenshot conflict are looked at
 * afterwards, in that order. Help and version end with 0, bad usage with 2, and -1 tells the
 * caller to go on. Fields may already be changed when a refusal is returned, so the struct is only
 * meaningful after -1.
 */
#include <CLI/CLI.hpp>

#include <cstdio>
#include <regex>

#include "WobbetVersion.h"
#include "app/AppOptions.h"
#include "engine/core/Debug.h"

namespace app {

namespace {
constexpr double kMaxSeconds = 1e9;  // about 31 years: simulated runs may be long
constexpr long kMaxFrames = 1000000000L;
// At these limits one simulated frame lasts from 1 s down to 0.1 ms.
constexpr double kMinFps = 1, kMaxFps = 10000;
constexpr int kMinScreen = 64, kMaxScreen = 16384;

/// Finite numbers in sensible ranges, each refusal one plain line; returns 2 on a refusal, else -1.
int CheckRanges(const AppOptions& o, bool atGiven) {
    // Hands back the exit code along with printing, so each check below can refuse in a single
    // return statement.
    auto refuse = [](const char* message) {
        std::fprintf(stderr, "wobbet: %s\n", message);
        return 2;
    };
    // The test is written as "not inside the range" because NaN fails every comparison: it would
    // slip past "below or above" but is refused here. An option that was not given holds no value
    // and is skipped.
    if (o.seconds && !(*o.seconds > 0 && *o.seconds <= kMaxSeconds))
        return refuse("--seconds must be a number of seconds above 0 and at most 1000000000");
    if (o.frames && !(*o.frames >= 1 && *o.frames <= kMaxFrames))
        return refuse("--frames must be a whole number from 1 to 1000000000");
    if (!(o.fps >= kMinFps && o.fps <= kMaxFps)) return refuse("--fps must be a number from 1 to 10000");
    if (!(o.maxFps >= 0 && o.maxFps <= 1000)) return refuse("--max-fps must be a number from 0 to 1000");
    if (!(o.screenshotAt >= 0 && o.screenshotAt <= kMaxSeconds))
        return refuse("--at must be a number of seconds from 0 to 1000000000");
    // The time alone cannot tell whether --at was typed, since 0 is both its default and a valid
    // time; hence the separate flag.
    if (atGiven && o.screenshotFile.empty()) return refuse("--at needs --screenshot FILE (it says when to take it)");
    return -1;
}
}  // namespace

int ParseOptions(int argc, char** argv, AppOptions& o) {
    CLI::App cli{
        "Wobbet: a ragdoll arena brawler and party tools.\n"
        "Without --headless it opens a window; with it, it runs on a simulated clock."};
    cli.set_version_flag("--version", WOBBET_VERSION_LINE("wobbet"), "print the version and source revision and exit");
    cli.add_flag("--headless", o.headless, "run without a window, on the simulated clock");
    cli.add_option("--scene", o.scene, "start scene (default: Launch)");
    cli.add_option("--seconds", o.seconds,
                   "stop after this many seconds of real time, like a killed app (no quit hooks). Headless runs "
                   "without --seconds or --frames stop 2 s after the input script's last event, or at 10 s "
                   "without a script; only a script's quit event runs the quit hooks");
    cli.add_option("--frames", o.frames, "headless: stop after this many frames");
    cli.add_option("--fps", o.fps, "headless: simulated frames per second (default 60)");
    cli.add_option("--seed", o.seed, "random seed (default 1 headless, time-based in a window)");
    cli.add_option("--input", o.inputFile, "input script (JSON) to replay");
    cli.add_option("--trace", o.traceFile, "write the event trace (JSON Lines) to FILE, or - for standard output");
    cli.add_flag("--autopilot", o.autopilot, "a bot plays the user's part");
    // The range check runs inside parse, so 0 or 5 ends as a ParseError and exit code 2.
    cli.add_option("--players", o.players,
                   "with --autopilot: how many people the bots play (1..4; the others join during the intro)")
        ->check(CLI::Range(1, 4));
    cli.add_option("--data-dir", o.dataDir, "save-file folder (default $XDG_DATA_HOME/wobbet)");
    // This string and the one for --window are bound by reference, so they must live until parse
    // has run; they are split into numbers further down.
    std::string screen;
    cli.add_option("--screen", screen, "logical screen size WxH (default 1080x1920)");
    std::string window;
    cli.add_option("--window", window,
                   "window size WxH in points (default: the last size, or a comfortable one for the desktop; "
                   "540x960 with --input or --screenshot)");
    cli.add_flag("--list-scenes", o.listScenes, "print the registered scenes in build order and exit");
    cli.add_option("--screenshot", o.screenshotFile, "write a PNG of the window to FILE (see --at)");
    // The option handle is kept so that its count can tell after parsing whether --at was given.
    auto* at = cli.add_option("--at", o.screenshotAt, "when to take the screenshot, in seconds");
    cli.add_option("--content", o.contentDir, "content folder (default: the installed content)");
    cli.add_flag("--check-poses", o.checkPoses,
                 "headless debug: check fighters' bone poses for NaN each frame (pose events in the trace) and "
                 "report the slowest frame on standard error");
    cli.add_flag("--first-match-hint", o.firstMatchHint,
                 "show the first arena match's how-to-play hint (unless already seen) in a headless, "
                 "autopilot or scripted run too (a person's window run shows it once anyway)");
    cli.add_option("--quality", o.quality, "window: picture quality auto (default: the stored choice), high or low")
        ->check(CLI::IsMember({"auto", "high", "low"}));
    cli.add_option("--max-fps", o.maxFps, "window: highest frame rate when vsync is off (default 120, 0 = no cap)");
    cli.add_flag("--no-vsync", o.noVsync, "window: do not wait for the display's refresh");
    cli.add_option("--frame-report", o.frameReportFile,
                   "window: write frame times and per-pass costs (JSON) to FILE at the end of the run");
    cli.add_flag("--verbose", o.verbose, "show info lines of the log on the console too (the trace has them all)");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports help and version through the same exceptions as errors. Its exit prints
        // the fitting text and returns 0 for those two; its various error codes are all folded
        // into 2.
        int rc = cli.exit(e);
        return rc == 0 ? 0 : 2;
    }
    if (int rc = CheckRanges(o, at->count() > 0); rc >= 0) return rc;
    // At most five digits a side keeps std::stoi within int: the largest value is 99999.
    // "1080x1920" yields groups 1080 and 1920, while a sign, a space or a capital X does not
    // match.
    static const std::regex sizeRe("^([0-9]{1,5})x([0-9]{1,5})$");
    if (!screen.empty()) {
        std::smatch m;
        if (!std::regex_match(screen, m, sizeRe)) {
            std::fprintf(stderr, "wobbet: --screen expects WxH, for example 1080x1920 (got \"%s\")\n", screen.c_str());
            return 2;
        }
        o.screenWidth = std::stoi(m[1]);
        o.screenHeight = std::stoi(m[2]);
        // The pattern lets 0 and 99999 through, so the limits are tested on the numbers; both
        // ends, 64 and 16384, are accepted.
        if (o.screenWidth < kMinScreen || o.screenWidth > kMaxScreen || o.screenHeight < kMinScreen ||
            o.screenHeight > kMaxScreen) {
            std::fprintf(stderr, "wobbet: --screen width and height must be between %d and %d pixels (got \"%s\")\n",
                         kMinScreen, kMaxScreen, screen.c_str());
            return 2;
        }
        // Set only once both sides have passed, as the defaults 1080 and 1920 look the same as a
        // typed size.
        o.screenGiven = true;
    }
    if (!window.empty()) {
        std::smatch m;
        // The order matters: the groups are read only after the match has succeeded. Without
        // --window this block is skipped and the size stays 0 x 0.
        if (!std::regex_match(window, m, sizeRe) || std::stoi(m[1]) < 64 || std::stoi(m[2]) < 64) {
            std::fprintf(stderr, "wobbet: --window expects WxH of at least 64x64, for example 1280x720 (got \"%s\")\n",
                         window.c_str());
            return 2;
        }
        o.windowWidth = std::stoi(m[1]);
        o.windowHeight = std::stoi(m[2]);
    }
    if (o.verbose) engine::Debug::SetConsoleLevel(engine::LogLevel::Info);
    // Tested after parsing because the two options may come in either order.
    if (!o.screenshotFile.empty() && o.headless) {
        std::fprintf(stderr, "wobbet: --screenshot needs a window (run without --headless, e.g. under Xvfb)\n");
        return 2;
    }
    return -1;
}

}  // namespace app
