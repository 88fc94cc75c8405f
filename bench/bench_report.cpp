// bench_report: gathers the JSON outputs of the benchmark executables (--benchmark_out) and of
// bench_peak_rss into one summary, bench/results.json, and prints the short table of the
// figures that matter with their goals (also written as Markdown when --table is given).
//
//   bench_report --out FILE [--table FILE] INPUT.json...
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

/// One benchmark run as Google Benchmark writes it; times in microseconds.
struct Run {
    // Holds the result of BaseName, which is also the key in Inputs::runs.
    std::string name;
    double realUs = 0;
    // The whole benchmark object. User counters sit in it beside the standard fields, which is why
    // counter() looks them up here.
    Json raw;
    // A counter that is absent or not a number gives the fallback. The default NAN passes through
    // Num as null and is printed as a dash; callers that add up totals pass 0 instead, because one
    // NAN would spoil the sum.
    double counter(const std::string& k, double fallback = NAN) const {
        auto it = raw.find(k);
        return it != raw.end() && it->is_number() ? it->get<double>() : fallback;
    }
};

// "us" falls through to the last line unchanged, and so does an unknown unit. 1500 with "ns" gives
// 1.5.
double ToMicroseconds(double v, const std::string& unit) {
    if (unit == "ns") return v / 1e3;
    if (unit == "ms") return v * 1e3;
    if (unit == "s") return v * 1e6;
    return v;
}

/// The part of a benchmark's name before its "/iterations:", "/manual_time" and similar tails.
std::string BaseName(const std::string& name) {
    // Splits the name at each slash and joins the pieces that are kept.
    // "BM_ArenaMatch/3/iterations:1/manual_time" becomes "BM_ArenaMatch/3", so plain arguments
    // survive for Family to sort by, while a piece holding a colon is dropped.
    std::string out;
    std::stringstream ss(name);
    std::string part;
    while (std::getline(ss, part, '/')) {
        if (part.find(':') != std::string::npos || part == "manual_time" || part == "real_time") continue;
        out += (out.empty() ? "" : "/") + part;
    }
    return out;
}

// Filled by ReadInput from all input files before anything is computed. Find and Family hand out
// pointers into runs, so the map must not lose or replace entries while those are in use.
struct Inputs {
    std::map<std::string, Run> runs;  // by base name
    std::vector<Json> processes;      // bench_peak_rss records
    Json context;
};

// Tells the kinds of input apart by content, not by file name. It returns false for a file that
// cannot be opened, is not JSON or holds no benchmarks; records taken from earlier lines of a bad
// file stay in the Inputs, which is harmless because main then stops.
bool ReadInput(const std::string& path, Inputs& in) {
    std::ifstream f(path);
    if (!f) {
        std::fprintf(stderr, "bench_report: cannot read %s\n", path.c_str());
        return false;
    }
    std::string line, text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // bench_peak_rss writes one object per line; Google Benchmark one object per file.
    Json j = Json::parse(text, nullptr, false);
    // With exceptions turned off, a failed parse gives a discarded value. Several objects on
    // separate lines are not one JSON document, so they end up here and are parsed line by line.
    // An empty file also comes this way and adds nothing.
    if (j.is_discarded()) {
        std::stringstream ss(text);
        while (std::getline(ss, line)) {
            if (line.empty()) continue;
            Json p = Json::parse(line, nullptr, false);
            if (p.is_discarded()) {
                std::fprintf(stderr, "bench_report: %s is not JSON\n", path.c_str());
                return false;
            }
            in.processes.push_back(p);
        }
        return true;
    }
    // A process file with a single record parses as a whole document, so it has to be recognised
    // here and not in the line loop above.
    if (j.contains("peak_rss_mb")) {
        in.processes.push_back(j);
        return true;
    }
    if (!j.contains("benchmarks")) {
        std::fprintf(stderr, "bench_report: %s holds no benchmarks\n", path.c_str());
        return false;
    }
    // The first context found is kept, so the machine section describes the run behind the
    // earliest benchmark file on the command line.
    if (in.context.is_null() && j.contains("context")) in.context = j["context"];
    for (const auto& b : j["benchmarks"]) {
        // Leaves out the aggregate entries, such as mean and median, that Google Benchmark adds
        // for repetitions. An entry without a run_type counts as a plain run.
        if (b.value("run_type", "iteration") != "iteration") continue;
        // A failed benchmark is reported but does not stop the report. Its figures are treated as
        // if it had not been run.
        if (b.contains("error_occurred") && b["error_occurred"].get<bool>()) {
            std::fprintf(stderr, "bench_report: %s failed: %s\n", b.value("name", "?").c_str(),
                         b.value("error_message", "").c_str());
            continue;
        }
        Run r;
        r.name = BaseName(b.value("name", ""));
        r.realUs = ToMicroseconds(b.value("real_time", 0.0), b.value("time_unit", "ns"));
        r.raw = b;
        // The last run with a given base name wins, within one file and across files, so
        // repetitions are not averaged and the order of the inputs matters.
        in.runs[r.name] = r;
    }
    return true;
}

// Gives null when the benchmark was not run, which callers must check.
const Run* Find(const Inputs& in, const std::string& name) {
    auto it = in.runs.find(name);
    return it == in.runs.end() ? nullptr : &it->second;
}

// Collects the runs of one benchmark over its arguments. The added slash keeps out names that
// merely begin with the same letters, and also a run that has no argument at all.
std::vector<const Run*> Family(const Inputs& in, const std::string& prefix) {
    std::vector<const Run*> out;
    for (const auto& [name, r] : in.runs)
        if (name.rfind(prefix + "/", 0) == 0) out.push_back(&r);
    // The map orders names as text, which puts "/10" before "/2". Comparing the number after the
    // last slash restores the order of levels and fighter counts in the results.
    std::sort(out.begin(), out.end(), [](const Run* a, const Run* b) {
        return std::atoi(a->name.substr(a->name.rfind('/') + 1).c_str()) <
               std::atoi(b->name.substr(b->name.rfind('/') + 1).c_str());
    });
    return out;
}

// Rounds for the JSON file: Num(1.2345, 2) scales to 123.45, rounds to 123 and gives 1.23. NAN and
// infinity become null, because JSON has no form for them.
Json Num(double v, int decimals) {
    if (!std::isfinite(v)) return nullptr;
    const double p = std::pow(10.0, decimals);
    return std::round(v * p) / p;
}

// Prints a dash for null, so figures that Num could not give stay visible as gaps in the table.
// The format must take exactly one double, and text beyond 63 bytes is cut off.
std::string Fmt(const Json& v, const char* fmt) {
    if (!v.is_number()) return "—";
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, v.get<double>());
    return buf;
}

}  // namespace

// Reads all inputs, builds the summary, judges the goals, writes the JSON and then prints the
// table from it. Returns 2 for bad usage and 1 for an input that cannot be used; a missed goal
// still returns 0.
int main(int argc, char** argv) {
    std::string outPath, tablePath;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option counts only when a value follows it. As the last argument it is taken for an
        // input path.
        if (a == "--out" && i + 1 < argc)
            outPath = argv[++i];
        else if (a == "--table" && i + 1 < argc)
            tablePath = argv[++i];
        else
            inputs.push_back(a);
    }
    if (outPath.empty() || inputs.empty()) {
        std::fprintf(stderr, "usage: bench_report --out FILE [--table FILE] INPUT.json...\n");
        return 2;
    }
    Inputs in;
    // Stops before the output file is opened, so earlier results survive a bad input.
    for (const auto& p : inputs)
        if (!ReadInput(p, in)) return 1;

    Json out;
    if (in.context.is_object()) {
        out["machine"] = {{"date", in.context.value("date", "")},
                          {"host", in.context.value("host_name", "")},
                          {"cpus", in.context.value("num_cpus", 0)},
                          {"mhz_per_cpu", in.context.value("mhz_per_cpu", 0)},
                          {"load_avg", in.context.value("load_avg", Json::array())},
                          {"benchmark_library_build", in.context.value("library_build_type", "")}};
    }

    // The arena matches.
    double playWall = 0, playBare = 0, sim = 0, wall = 0, frameUsSum = 0, bareUsSum = 0;
    double wallToDecision = 0;  // wall seconds from each load to its decision, decided levels only
    int matches = 0, decided = 0, victories = 0;
    Json levels = Json::array();
    for (const Run* r : Family(in, "BM_ArenaMatch")) {
        ++matches;
        playWall += r->counter("play_wall_s", 0);
        playBare += r->counter("play_bare_s", 0);
        sim += r->counter("sim_s", 0);
        wall += r->counter("wall_s", 0);
        frameUsSum += r->counter("frame_us", 0);
        bareUsSum += r->counter("bare_step_us", 0);
        // The comparison adds 1 or 0, so a missing counter counts as undecided.
        decided += r->counter("decided", 0) > 0;
        // Simulated seconds divided by the speed give wall seconds: a decision at 60 s with a
        // factor of 120 took 0.5 s. The check on the factor prevents a division by zero.
        if (r->counter("decided", 0) > 0 && r->counter("realtime_factor", 0) > 0)
            wallToDecision += r->counter("decided_at_s", 0) / r->counter("realtime_factor", 1);
        victories += r->counter("victory", 0) > 0;
        // Here counters are read without a fallback, so a missing one is null in the level's entry
        // although it counted as 0 in the totals above.
        levels.push_back(
            {{"level", "Game_" + r->name.substr(r->name.rfind('/') + 1)},
             {"fighters", Num(r->counter("fighters"), 0)},
             {"simulated_s", Num(r->counter("sim_s"), 1)},
             {"result",
              r->counter("decided", 0) > 0 ? (r->counter("victory", 0) > 0 ? "victory" : "defeat") : "undecided"},
             {"frame_us", Num(r->counter("frame_us"), 1)},
             {"bare_step_us", Num(r->counter("bare_step_us"), 1)},
             {"arena_vs_bare", Num(r->counter("arena_vs_bare"), 3)},
             {"realtime_factor", Num(r->counter("realtime_factor"), 1)}});
    }
    // A ratio of the sums, so long matches weigh more than short ones. Levels of 10 s over 8 s and
    // 1 s over 1 s give 11 / 9 = 1.22, where the mean of their ratios would be 1.125. With nothing
    // measured it is NAN, which later counts as a missed goal.
    const double ratio = playBare > 0 ? playWall / playBare : NAN;
    const double realtime = wall > 0 ? sim / wall : NAN;
    out["arena_vs_bare_ratio"] = Num(ratio, 3);
    out["realtime_factor"] = Num(realtime, 1);
    // Whole matches (load to decision) played per wall second, at that speed.
    out["matches_per_wall_second"] = Num(wallToDecision > 0 ? decided / wallToDecision : NAN, 2);

    // Level loads: the slowest level is the figure; the mean beside it.
    double loadMax = NAN, loadSum = 0;
    int loads = 0;
    Json loadLevels = Json::object();
    for (const Run* r : Family(in, "BM_LevelLoad")) {
        // Prefers the benchmark's own counter and otherwise converts its real time from
        // microseconds to milliseconds.
        const double ms = r->counter("load_ms", r->realUs / 1e3);
        // NAN marks that no load has been seen yet. The first value has to replace it explicitly,
        // since std::max(NAN, ms) would keep the NAN.
        loadMax = std::isnan(loadMax) ? ms : std::max(loadMax, ms);
        loadSum += ms;
        ++loads;
        loadLevels["Game_" + r->name.substr(r->name.rfind('/') + 1)] = Num(ms, 2);
    }
    out["level_load_ms"] = Num(loadMax, 2);
    // Expresses the load in frames of 16.67 ms, so 25 ms is 1.5 frames.
    out["level_load_frames_60hz"] = Num(loadMax / (1000.0 / 60.0), 2);

    // Peak memory of the headless matches run as processes.
    double rss = NAN;
    Json procs = Json::array();
    for (const auto& p : in.processes) {
        const double mb = p.value("peak_rss_mb", 0.0);
        // The largest process decides the figure, and a single heavy match can miss the memory
        // goal.
        rss = std::isnan(rss) ? mb : std::max(rss, mb);
        procs.push_back({{"label", p.value("label", "")},
                         {"peak_rss_mb", Num(mb, 1)},
                         {"wall_s", Num(p.value("wall_s", 0.0), 2)},
                         {"exit", p.value("exit", -1)}});
    }
    out["peak_rss_mb"] = Num(rss, 1);

    // Gives NAN for a benchmark that was not run, so the sections below keep all their keys and
    // hold null where a figure is missing.
    auto us = [&](const std::string& name) {
        const Run* r = Find(in, name);
        return r ? r->realUs : NAN;
    };
    out["save_file_us"] = {{"open_plain", Num(us("BM_OpenAudioPlain"), 1)},
                           {"open_encrypted", Num(us("BM_OpenAudioEncrypted"), 1)},
                           {"save_plain", Num(us("BM_SaveAudioPlain"), 1)},
                           {"save_encrypted", Num(us("BM_SaveAudioEncrypted"), 1)},
                           {"open_prefs_1000_plain", Num(us("BM_OpenPrefs1000Plain"), 1)},
                           {"open_prefs_1000_encrypted", Num(us("BM_OpenPrefs1000Encrypted"), 1)},
                           {"save_prefs_1000_plain", Num(us("BM_SavePrefs1000Plain"), 1)},
                           {"save_prefs_1000_encrypted", Num(us("BM_SavePrefs1000Encrypted"), 1)}};
    // The "/0" is the benchmark's argument, which BaseName keeps, so it has to be part of the name
    // looked up.
    out["path_query_us"] = {{"arena_level", Num(us("BM_ArenaPathQuery/0"), 2)},
                            {"nav_island_across", Num(us("BM_NavPathAcrossIsland"), 2)},
                            {"nav_island_short_hop", Num(us("BM_NavPathShortHop"), 2)}};
    // Unlike the sections above, this one is left out entirely when its benchmark was not run; the
    // table tests for the key before reading it.
    if (const Run* r = Find(in, "BM_StepRatios"))
        out["physics_step"] = {
            {"bare_us", Num(r->counter("bare_us"), 1)},
            {"engine_us", Num(r->counter("engine_us"), 1)},
            {"engine_over_bare", Num(r->counter("engine_over_bare"), 3)},
            {"library_defaults_over_bare", Num(r->counter("defaults_over_bare"), 3)},
            {"library_defaults_all_pairs_over_bare", Num(r->counter("defaults_all_pairs_over_bare"), 3)}};

    // Game_0 with more fighters: real-time factor and ratio over the bare step for each count.
    Json scale = Json::array();
    for (const Run* r : Family(in, "BM_ArenaScale"))
        scale.push_back({{"fighters", Num(r->counter("fighters"), 0)},
                         {"realtime_factor", Num(r->counter("realtime_factor"), 1)},
                         {"ratio", Num(r->counter("arena_vs_bare"), 3)},
                         {"frame_us", Num(r->counter("frame_us"), 1)},
                         {"bare_step_us", Num(r->counter("bare_step_us"), 1)},
                         {"bare_cap_factor", Num(r->counter("bare_cap_factor"), 1)},
                         {"island_scale", Num(r->counter("island_scale"), 3)}});
    out["scale"] = scale;

    // These means give each level the same weight, so dividing one by the other need not give
    // arena_vs_bare_ratio, which is weighted by playing time.
    out["arena"] = {{"matches", matches},
                    {"decided", decided},
                    {"victories", victories},
                    {"frame_us", Num(matches ? frameUsSum / matches : NAN, 1)},
                    {"bare_step_us", Num(matches ? bareUsSum / matches : NAN, 1)},
                    {"levels", levels}};
    out["level_load"] = {{"mean_ms", Num(loads ? loadSum / loads : NAN, 2)}, {"levels", loadLevels}};
    out["matches_measured_for_memory"] = procs;

    // The limit itself counts as met. Each key is also the name under which the table looks up the
    // outcome, so a key changed here must be changed there too.
    struct Goal {
        const char* key;
        double value;
        bool lowerIsBetter;
        double limit;
    };
    // Searches by the fighters counter, not by the benchmark's argument, and reads values that Num
    // has already rounded. An absent count or a null value gives NAN.
    auto scaleAt = [&](int fighters, const char* key) {
        for (const auto& e : scale)
            if (e["fighters"].is_number() && e["fighters"].get<int>() == fighters && e[key].is_number())
                return e[key].get<double>();
        return static_cast<double>(NAN);
    };
    // At 10 fighters: 100 × real time, or the cap Bullet's own step sets (the frame at 1.25 × the
    // bare step) where that is lower.
    const double cap10 = scaleAt(10, "bare_cap_factor");
    // A cap of 87.6 gives a goal of 87, a cap of 130 gives 100, and an unknown cap leaves 100.
    const double speed10Goal = std::isfinite(cap10) ? std::min(100.0, std::floor(cap10)) : 100.0;
    const std::vector<Goal> goals = {{"arena_vs_bare_ratio", ratio, true, 1.25},
                                     {"realtime_factor", realtime, false, 100},
                                     {"peak_rss_mb", rss, true, 200},
                                     {"scale_10_ratio", scaleAt(10, "ratio"), true, 1.25},
                                     {"scale_10_realtime_factor", scaleAt(10, "realtime_factor"), false, speed10Goal},
                                     {"scale_40_realtime_factor", scaleAt(40, "realtime_factor"), false, 30},
                                     {"scale_80_realtime_factor", scaleAt(80, "realtime_factor"), false, 10}};
    Json g = Json::object();
    bool allMet = true;
    for (const auto& goal : goals) {
        // A figure that was not measured counts as missed, so a partial run cannot meet all goals.
        // The overall ratio and speed are compared unrounded: 1.2504 misses 1.25 although the file
        // shows 1.25.
        const bool met =
            std::isfinite(goal.value) && (goal.lowerIsBetter ? goal.value <= goal.limit : goal.value >= goal.limit);
        allMet = allMet && met;
        g[goal.key] = {{"goal", std::string(goal.lowerIsBetter ? "<= " : ">= ") + Fmt(goal.limit, "%g")}, {"met", met}};
    }
    out["goals"] = g;

    // The windowed frame rates are measured after this report (or not at all in a partial run):
    // those of the last run that measured them stay until the next one replaces them.
    if (std::ifstream prev{outPath}) {
        // An old file that is damaged gives a discarded value, which is not an object, and is
        // passed over without an error.
        const Json old = Json::parse(
            std::string((std::istreambuf_iterator<char>(prev)), std::istreambuf_iterator<char>()), nullptr, false);
        if (old.is_object() && old.contains("window_fps")) out["window_fps"] = old["window_fps"];
    }
    // Opening the file for writing empties it, so the old window_fps has to be read before this
    // line.
    std::ofstream(outPath) << out.dump(2) << "\n";

    // The table.
    std::ostringstream t;
    auto row = [&](const std::string& what, const std::string& value, const std::string& goal) {
        t << "| " << what << " | " << value << " | " << goal << " |\n";
    };
    // Accepts only keys from the goals list. Another key would yield null, and get<bool> would
    // throw on it.
    auto met = [&](const char* key) { return g[key]["met"].get<bool>() ? " (met)" : " (MISSED)"; };
    t << "| measure | value | goal |\n|---|---|---|\n";
    // The rows read their values back from the summary, so the table starts from the same rounded
    // figures as the JSON file.
    row("arena frame over the bare physics step (same bodies, same run)", Fmt(out["arena_vs_bare_ratio"], "%.2f ×"),
        std::string("≤ 1.25 ×") + met("arena_vs_bare_ratio"));
    row("arena frame, mean over " + std::to_string(matches) + " levels (60 Hz frames)",
        Fmt(out["arena"]["frame_us"], "%.0f µs"), "");
    row("bare physics step (50 Hz)", Fmt(out["arena"]["bare_step_us"], "%.0f µs"), "");
    row("match speed headless, one core (simulated / wall time)", Fmt(out["realtime_factor"], "%.0f ×"),
        std::string("≥ 100 ×") + met("realtime_factor"));
    row("matches played per wall second (load to decision, " + std::to_string(decided) + " decided)",
        Fmt(out["matches_per_wall_second"], "%.1f"), "");
    row("level load (scene + navigation mesh), slowest level",
        Fmt(out["level_load_ms"], "%.1f ms") + " = " + Fmt(out["level_load_frames_60hz"], "%.1f frames at 60 Hz"), "");
    row("peak memory of a headless match", Fmt(out["peak_rss_mb"], "%.0f MB"),
        std::string("< 200 MB") + met("peak_rss_mb"));
    row("save file open, plain / encrypted",
        Fmt(out["save_file_us"]["open_plain"], "%.0f µs") + " / " +
            Fmt(out["save_file_us"]["open_encrypted"], "%.0f µs"),
        "");
    row("save file save, plain / encrypted",
        Fmt(out["save_file_us"]["save_plain"], "%.0f µs") + " / " +
            Fmt(out["save_file_us"]["save_encrypted"], "%.0f µs"),
        "");
    row("path query across an arena level", Fmt(out["path_query_us"]["arena_level"], "%.1f µs"), "");
    if (out.contains("physics_step")) {
        row("physics step through the engine layer over bare Bullet (11 ragdolls)",
            Fmt(out["physics_step"]["engine_over_bare"], "%.2f ×"), "");
        row("library defaults over the tuned step, jointed neighbours kept apart (ordinary Bullet use)",
            Fmt(out["physics_step"]["library_defaults_over_bare"], "%.2f ×"), "");
        row("library defaults over the tuned step, jointed neighbours colliding (flatters the tuning)",
            Fmt(out["physics_step"]["library_defaults_all_pairs_over_bare"], "%.2f ×"), "");
    }
    // Without scale runs these rows disappear, but their goals are still judged and count as
    // missed.
    if (!scale.empty()) {
        row("Game_0, 10 fighters: frame over the bare step", Fmt(Json(scaleAt(10, "ratio")), "%.2f ×"),
            std::string("≤ 1.25 ×") + met("scale_10_ratio"));
        row("Game_0, 10 fighters: match speed (the bare step's cap " + Fmt(Json(cap10), "%.0f ×") + ")",
            Fmt(Json(scaleAt(10, "realtime_factor")), "%.0f ×"),
            "≥ " + Fmt(Json(speed10Goal), "%.0f ×") + met("scale_10_realtime_factor"));
        row("Game_0, 40 fighters: match speed", Fmt(Json(scaleAt(40, "realtime_factor")), "%.0f ×"),
            std::string("≥ 30 ×") + met("scale_40_realtime_factor"));
        row("Game_0, 80 fighters: match speed", Fmt(Json(scaleAt(80, "realtime_factor")), "%.0f ×"),
            std::string("≥ 10 ×") + met("scale_80_realtime_factor"));
    }
    if (matches) {
        t << "\n| level | fighters | result | simulated | frame | bare step | ratio | speed "
             "|\n|---|---|---|---|---|---|---|---|\n";
        for (const auto& l : levels)
            t << "| " << l["level"].get<std::string>() << " | " << Fmt(l["fighters"], "%.0f") << " | "
              << l["result"].get<std::string>() << " | " << Fmt(l["simulated_s"], "%.0f s") << " | "
              << Fmt(l["frame_us"], "%.0f µs") << " | " << Fmt(l["bare_step_us"], "%.0f µs") << " | "
              << Fmt(l["arena_vs_bare"], "%.2f ×") << " | " << Fmt(l["realtime_factor"], "%.0f ×") << " |\n";
    }
    if (!scale.empty()) {
        t << "\n| fighters (Game_0) | island | frame | bare step | ratio | speed | bare step's cap |\n"
             "|---|---|---|---|---|---|---|\n";
        for (const auto& e : scale)
            t << "| " << Fmt(e["fighters"], "%.0f") << " | " << Fmt(e["island_scale"], "%.2f ×") << " | "
              << Fmt(e["frame_us"], "%.0f µs") << " | " << Fmt(e["bare_step_us"], "%.0f µs") << " | "
              << Fmt(e["ratio"], "%.2f ×") << " | " << Fmt(e["realtime_factor"], "%.0f ×") << " | "
              << Fmt(e["bare_cap_factor"], "%.0f ×") << " |\n";
    }
    // The table goes to the console on each run, and to a file as well when --table was given.
    std::fputs(t.str().c_str(), stdout);
    if (!tablePath.empty()) std::ofstream(tablePath) << t.str();
    // The exit code does not show a missed goal; a script has to read this line or the goals
    // section of the JSON.
    if (!allMet) std::fputs("\nbench: at least one goal is missed (see bench/results.json)\n", stdout);
    return 0;
}
