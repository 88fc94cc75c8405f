// bench_window_report: gathers the frame reports of windowed runs (`wobbet --frame-report`, one
// JSON object per file) into bench/window_fps.json and a Markdown table, and sets the member
// `window_fps` of bench/results.json when that file exists.
//
//   bench_window_report --out FILE --table FILE [--results FILE] [--load "1.0 0.9 0.8"] REPORT.json...
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using Json = nlohmann::json;

namespace {

// Searching from position 0 makes this a prefix test: "Game_3" passes, "MyGame_3" does not.
bool IsArena(const std::string& scene) {
    return scene.rfind("Game_", 0) == 0;
}

// `f` must hold exactly one conversion that takes a double. Text beyond 63 bytes is cut off, not
// overrun.
std::string Fmt(double v, const char* f) {
    char b[64];
    std::snprintf(b, sizeof b, f, v);
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    std::string outPath, tablePath, resultsPath, load;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // A flag takes the next argument as its value only if there is one. Whatever matches no
        // flag counts as a report path, and the order of those paths is the order of the table
        // rows.
        if (a == "--out" && i + 1 < argc)
            outPath = argv[++i];
        else if (a == "--table" && i + 1 < argc)
            tablePath = argv[++i];
        else if (a == "--results" && i + 1 < argc)
            resultsPath = argv[++i];
        else if (a == "--load" && i + 1 < argc)
            load = argv[++i];
        else
            inputs.push_back(a);
    }
    if (outPath.empty() || inputs.empty()) {
        std::fprintf(stderr, "usage: bench_window_report --out FILE [--table FILE] [--results FILE] REPORT.json...\n");
        return 2;
    }
    Json runs = Json::array();
    for (const std::string& p : inputs) {
        std::ifstream f(p);
        // With exceptions off, bad JSON comes back as a discarded value. A file that cannot be
        // opened reads as empty text and ends up the same way.
        Json j = Json::parse(std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>()),
                             nullptr, false);
        // `contains` is false for anything but an object, so every entry in `runs` is an object
        // and the `value()` lookups below can rely on that.
        if (j.is_discarded() || !j.contains("fps")) {
            std::fprintf(stderr, "bench_window_report: %s is not a frame report\n", p.c_str());
            continue;
        }
        runs.push_back(j);
    }
    // Targets: the arena at 60 fps (540x960) and 45 fps (1280x720) with auto quality; auto and
    // low never under 30 in any scene.
    bool allMet = true;
    Json goals = Json::object();
    // Taken by reference because the goal and its verdict are written back into each run, which
    // must happen before `runs` is copied into `out`.
    for (Json& r : runs) {
        const std::string scene = r.value("scene", ""), window = r.value("window", ""), q = r.value("quality", "");
        const double fps = r.value("fps", 0.0);
        // Zero means no goal, as for a quality other than auto or low. The arena cases come first,
        // so an arena run on auto in another window size falls through to 30.
        double goal = 0;
        if (q == "auto" && IsArena(scene) && window == "540x960")
            goal = 60;
        else if (q == "auto" && IsArena(scene) && window == "1280x720")
            goal = 45;
        else if (q == "auto" || q == "low")
            goal = 30;
        // For a goal of 60 the limit is 58.8, so 58.9 passes; for 30 it is 29.4.
        if (goal > 0) {
            // A 2 % allowance: a run at the refresh-rate cap counts 59.x.
            const bool met = fps >= goal * 0.98;
            r["goal_fps"] = goal;
            r["met"] = met;
            allMet = allMet && met;
        }
    }
    Json out = {{"load_avg", load}, {"runs", runs}, {"all_goals_met", allMet}};
    std::ofstream(outPath) << out.dump(2) << "\n";

    std::ostringstream t;
    t << "| scene | window | quality | fps | p95 frame | tier at end | draws | goal "
         "|\n|---|---|---|---|---|---|---|---|\n";
    for (const Json& r : runs) {
        // The loop above sets `met` together with `goal_fps`; `[]` on a const object needs the key
        // to exist.
        std::string goal = r.contains("goal_fps") ? Fmt(r["goal_fps"].get<double>(), "≥ %.0f") +
                                                        (r["met"].get<bool>() ? " (met)" : " (MISSED)")
                                                  : "";
        t << "| " << r.value("scene", "") << " | " << r.value("window", "") << " | " << r.value("quality", "") << " | "
          << Fmt(r.value("fps", 0.0), "%.1f") << " | " << Fmt(r.value("p95_ms", 0.0), "%.1f ms") << " | "
          << r.value("tier", "") << " | " << Fmt(r.value("draw_calls", 0.0), "%.0f") << " | " << goal << " |\n";
    }
    std::fputs(t.str().c_str(), stdout);
    if (!tablePath.empty()) std::ofstream(tablePath) << t.str();

    if (!resultsPath.empty()) {
        std::ifstream f(resultsPath);
        if (f) {
            Json res = Json::parse(std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>()),
                                   nullptr, false);
            // Closed before the same path is opened again for writing.
            f.close();
            // A file that does not parse to an object is left untouched; otherwise only
            // `window_fps` is replaced and the other members are kept.
            if (!res.is_discarded() && res.is_object()) {
                res["window_fps"] = out;
                std::ofstream(resultsPath) << res.dump(2) << "\n";
            }
        }
    }
    // A missed goal does not change the exit code, so scripts have to read `all_goals_met`.
    if (!allMet) std::fputs("\nbench: at least one frame-rate goal is missed (see bench/window_fps.json)\n", stdout);
    return 0;
}
