// balance_report: reads the traces of `make balance` (scripts/balance.sh) and writes the figures
// of how the arena plays, per level and over all levels, with their targets: bench/balance.json
// and the Markdown table bench/balance.md (also printed).
//
//   balance_report --out FILE --table FILE --seconds S --replay CMD TRACE...
//
// Each trace is named SCENE.SEED.MODE.jsonl, MODE being "auto" (the autopilot plays the user's
// fighter), "idle" (nobody touches it), or "auto2" / "auto4" (the autopilot plays two or four
// people of a couch match, `--players N`; their figures stand apart and count toward no target).
// CMD is the replay command with {scene}, {seed} and {mode} in it ({mode} stands for
// " --autopilot", " --autopilot --players N" or nothing).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

/// What one run's trace tells.
struct Run {
    // Taken from the trace's file name by ParseName, as is the seed; the other fields come from
    // the events inside.
    std::string scene, mode, file;
    unsigned seed = 0;
    double start = -1;   ///< t of the level's scene event
    double length = -1;  ///< seconds from the scene start to the decision (-1: undecided)
    std::string result = "undecided";
    double userDeath = -1;              ///< seconds from the scene start to the user's death (-1: alive)
    std::map<std::string, int> causes;  ///< deaths up to the decision, by cause
    int maxKills = 0;                   ///< most kills by one fighter up to the decision
    int userKills = 0;
    // Set by a `boss` event between the level's start and the decision, so a boss that drops later
    // leaves it false.
    bool boss = false;
    int winnerPlayer = -1;  ///< the person index the `match` event names (couch runs; -1: an AI fighter)
};

/// The number of people a mode's runs seat: 1, or 2 and 4 for "auto2" and "auto4".
int People(const std::string& mode) {
    return mode == "auto2" ? 2 : mode == "auto4" ? 4 : 1;
}

/// Whether the autopilot plays the run (a one-person or a couch match).
bool Played(const std::string& mode) {
    return mode == "auto" || People(mode) > 1;
}

/// A person's name in the arena: "Player" for the first, "P2".."P4" for the others.
std::string PersonName(int person) {
    return person == 0 ? "Player" : "P" + std::to_string(person + 1);
}

// Splits the file name from the right, so a scene name may itself hold dots:
// "out/Game_3.101.auto.jsonl" gives scene "Game_3", seed 101 and mode "auto". On false, `r` may be
// partly filled and is not to be used.
bool ParseName(const std::string& path, Run& r) {
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so a bare file name is
    // kept whole.
    std::string base = path.substr(path.find_last_of('/') + 1);
    const auto ext = base.rfind(".jsonl");
    if (ext == std::string::npos) return false;
    base = base.substr(0, ext);
    const auto d2 = base.rfind('.');
    if (d2 == std::string::npos) return false;
    const auto d1 = base.rfind('.', d2 - 1);
    if (d1 == std::string::npos) return false;
    r.scene = base.substr(0, d1);
    r.seed = static_cast<unsigned>(std::stoul(base.substr(d1 + 1, d2 - d1 - 1)));
    r.mode = base.substr(d2 + 1);
    r.file = path;
    return r.mode == "idle" || Played(r.mode);
}

// Reads the trace in one pass and counts events only between the level's `scene` event and the
// first `match` event after it. A run with no decision still succeeds, with length -1 and result
// "undecided"; a bad name, an unreadable file or a level that never started gives false and a
// message on stderr.
bool ReadRun(const std::string& path, Run& r) {
    if (!ParseName(path, r)) {
        std::fprintf(stderr, "balance_report: %s is not named SCENE.SEED.auto|idle|auto2|auto4.jsonl\n", path.c_str());
        return false;
    }
    std::ifstream f(path);
    if (!f) {
        std::fprintf(stderr, "balance_report: cannot read %s\n", path.c_str());
        return false;
    }
    std::map<std::string, int> kills;  // by killer id
    bool decided = false;
    std::string line;
    while (std::getline(f, line)) {
        if (line.empty() || line[0] != '{') continue;
        // With exceptions turned off, a malformed line comes back as a discarded value instead of
        // ending the program.
        Json l = Json::parse(line, nullptr, false);
        if (l.is_discarded()) continue;  // the last line of a run stopped mid-write
        const std::string ev = l.value("ev", "");
        const double t = l.value("t", 0.0);
        // The first matching event fixes the time origin: scenes loaded before the level are
        // passed over, and loading the level again does not move the start.
        if (ev == "scene" && r.start < 0 && l.value("name", "") == r.scene) r.start = t;
        // Keeps deaths and kills from before the level, or from the fight that goes on after the
        // decision, out of the counts.
        if (r.start < 0 || decided) continue;
        if (ev == "death") {
            ++r.causes[l.value("cause", "unknown")];
            // Later deaths of "Player" leave the first time in place. In couch runs this follows
            // the first person alone.
            if (l.value("fighter", "") == "Player" && r.userDeath < 0) r.userDeath = t - r.start;
        } else if (ev == "kill") {
            const std::string killer = std::to_string(l.value("killerId", 0ull));
            // The count is raised before it is compared, so one fighter's kills 1, 2, 3 leave
            // maxKills at 3, while three fighters with one kill each leave it at 1.
            r.maxKills = std::max(r.maxKills, ++kills[killer]);
            if (l.value("killer", "") == "Player") ++r.userKills;
        } else if (ev == "boss") {
            r.boss = true;
        } else if (ev == "match") {
            r.result = l.value("result", "undecided");
            // Needs r.result from the line above: a victory that names no player falls to person
            // 0, any other result to -1.
            r.winnerPlayer = l.value("player", r.result == "victory" ? 0 : -1);
            r.length = t - r.start;
            decided = true;
        }
    }
    if (r.start < 0) {
        std::fprintf(stderr, "balance_report: %s never loaded %s\n", path.c_str(), r.scene.c_str());
        return false;
    }
    return true;
}

/// The q-quantile (0..1) of `v` by linear interpolation between order statistics.
double Quantile(std::vector<double> v, double q) {
    // NAN stands for "no data" throughout: Round passes it on, Fmt and Pct print a dash, and the
    // JSON writer puts null.
    if (v.empty()) return NAN;
    // `v` is a copy, so the caller's list keeps its order.
    std::sort(v.begin(), v.end());
    // For 10, 20, 30, 40 and q = 0.9, pos is 2.7: lo is 2, hi is 3, and the result is 30 + 10 ×
    // 0.7 = 37.
    const double pos = q * static_cast<double>(v.size() - 1);
    const auto lo = static_cast<size_t>(std::floor(pos));
    // Held to the last index for q = 1 or a single value, where lo + 1 would lie past the end.
    const size_t hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (pos - static_cast<double>(lo));
}

// Rounds to the nearest multiple of `step`: 83.46 becomes 83.5 with the default, and a share of
// 0.2333 becomes 0.233 with 0.001.
double Round(double v, double step = 0.1) {
    return std::isnan(v) ? v : std::round(v / step) * step;
}

/// The figures of a group of runs (one level, or all).
struct Figures {
    // `lengths` gets one entry per played run and `survivals` one per idle run, so either can be
    // empty for a level.
    std::vector<double> lengths, survivals;
    int matches = 0, victories = 0, defeats = 0, undecided = 0, threeKills = 0, bosses = 0, userKills = 0;
    int idleRuns = 0, idleUnder10 = 0;
    std::map<std::string, int> causes;
    std::map<int, int> wonBy;  ///< victories by person index (couch runs)
    int deaths() const {
        int n = 0;
        for (auto& [k, c] : causes) n += c;
        return n;
    }
    // Also serves as a mean: 45 user kills in 30 matches give 1.5. An empty group gives NAN rather
    // than a division by zero.
    double share(int n, int of) const { return of > 0 ? static_cast<double>(n) / of : NAN; }
    // Played and idle runs feed separate figures: deaths by cause, kills and bosses come from
    // played runs alone. `cap`, the time limit in seconds, stands in for a decision or a death
    // that never came.
    void Add(const Run& r, double cap) {
        if (Played(r.mode)) {
            ++matches;
            lengths.push_back(r.length >= 0 ? r.length : cap);
            if (r.result == "victory") {
                ++victories;
                // One-person victories are counted here as well, so wonBy is not limited to couch
                // runs.
                ++wonBy[r.winnerPlayer];
            } else if (r.result == "defeat") {
                ++defeats;
            } else {
                // Any result other than the two above lands here, so the three counts always add
                // up to `matches`.
                ++undecided;
            }
            // Counts matches, not fighters: two fighters with three kills in one match add one.
            if (r.maxKills >= 3) ++threeKills;
            if (r.boss) ++bosses;
            userKills += r.userKills;
            for (auto& [k, c] : r.causes) causes[k] += c;
        } else {
            ++idleRuns;
            // A user still alive at the decision counts as surviving to the cap, since ReadRun
            // records no later death.
            const double s = r.userDeath >= 0 ? r.userDeath : cap;
            survivals.push_back(s);
            if (s < 10.0) ++idleUnder10;
        }
    }
    // The keys keep the order in which they are set here, as the ordered JSON type does not sort
    // them.
    Json ToJson() const {
        Json j;
        j["matches"] = matches;
        j["length"] = {{"median", Round(Quantile(lengths, 0.5))},
                       {"p10", Round(Quantile(lengths, 0.1))},
                       {"p90", Round(Quantile(lengths, 0.9))}};
        j["victories"] = victories;
        j["defeats"] = defeats;
        j["undecided"] = undecided;
        j["winShare"] = Round(share(victories, matches), 0.001);
        j["idleSurvival"] = {
            {"min", Round(survivals.empty() ? NAN : *std::min_element(survivals.begin(), survivals.end()))},
            {"median", Round(Quantile(survivals, 0.5))},
            {"under10s", idleUnder10},
            {"runs", idleRuns}};
        Json c = Json::object();
        for (auto& [k, n] : causes) c[k] = n;
        j["deaths"] = c;
        // The count is looked up first because `at` throws on a missing key, and a const map has
        // no operator[].
        j["hazardShare"] = Round(share(causes.count("hazard") ? causes.at("hazard") : 0, deaths()), 0.001);
        j["threeKillShare"] = Round(share(threeKills, matches), 0.001);
        j["bossShare"] = Round(share(bosses, matches), 0.001);
        j["userKillsPerMatch"] = Round(share(userKills, matches), 0.01);
        if (!wonBy.empty()) {
            Json w = Json::object();
            for (auto& [person, n] : wonBy) w[PersonName(person)] = n;
            j["wonBy"] = w;
        }
        return j;
    }
};

std::string Fmt(double v, int digits = 0) {
    if (std::isnan(v)) return "–";
    char b[32];
    std::snprintf(b, sizeof b, "%.*f", digits, v);
    return b;
}

std::string Pct(double v) {
    return std::isnan(v) ? "–" : Fmt(v * 100.0) + " %";
}

// `with` must not contain `key`: each search starts again from the front, so the loop would find
// its own insertion for ever.
std::string Replace(std::string s, const std::string& key, const std::string& with) {
    for (size_t p; (p = s.find(key)) != std::string::npos;) s.replace(p, key.size(), with);
    return s;
}

}  // namespace

// Returns 2 for a wrong call, 1 if some trace could not be used, else 0. A missed target does not
// change the exit code.
int main(int argc, char** argv) {
    std::string out, table, replay;
    // Should match the limit the runs were given, as it enters the medians and survival figures
    // for every run that reached no end.
    double cap = 300;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option without a following value, or an unknown one, falls through to the last branch
        // and is taken for a trace path.
        if (a == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (a == "--table" && i + 1 < argc)
            table = argv[++i];
        else if (a == "--seconds" && i + 1 < argc)
            cap = std::stod(argv[++i]);
        else if (a == "--replay" && i + 1 < argc)
            replay = argv[++i];
        else
            inputs.push_back(a);
    }
    if (out.empty() || inputs.empty()) {
        std::fprintf(stderr, "usage: balance_report --out FILE [--table FILE] [--seconds S] [--replay CMD] TRACE...\n");
        return 2;
    }
    std::vector<Run> runs;
    // One bad trace does not stop the report: the rest are still summed up and written, and the
    // exit code tells of the failure.
    bool failed = false;
    for (auto& p : inputs) {
        Run r;
        if (ReadRun(p, r))
            runs.push_back(r);
        else
            failed = true;
    }
    // Makes the list of runs independent of the argument order. Seeds compare as numbers, so 9
    // comes before 10, but scenes compare as text.
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
        return std::tie(a.scene, a.seed, a.mode) < std::tie(b.scene, b.seed, b.mode);
    });
    // The one-person runs make the level figures and meet the targets; the couch runs stand apart.
    std::map<std::string, Figures> levels;
    Figures all;
    std::map<std::string, Figures> couch;                               // by mode
    std::map<std::string, std::map<std::string, Figures>> couchLevels;  // by mode, then level
    for (auto& r : runs) {
        if (People(r.mode) > 1) {
            couch[r.mode].Add(r, cap);
            couchLevels[r.mode][r.scene].Add(r, cap);
            continue;
        }
        levels[r.scene].Add(r, cap);
        all.Add(r, cap);
    }
    auto command = [&](const Run& r) {
        const int people = People(r.mode);
        // The flags carry their own leading space, so a template ending in "{seed}{mode}" gives
        // "101 --autopilot" for a played run and plain "101" for an idle one.
        const std::string flags = people > 1         ? " --autopilot --players " + std::to_string(people)
                                  : r.mode == "auto" ? " --autopilot"
                                                     : "";
        return Replace(Replace(Replace(replay, "{scene}", r.scene), "{seed}", std::to_string(r.seed)), "{mode}", flags);
    };

    // Targets, each checked per level and overall where it says so.
    struct Check {
        std::string what;
        bool met;
        std::string seen;
    };
    std::vector<Check> checks;
    {
        bool ok = true;
        std::string seen;
        for (auto& [name, f] : levels) {
            const double m = Quantile(f.lengths, 0.5);
            // Written as a negated range so that a NAN median, from a level with idle runs only,
            // counts as a miss.
            if (!(m >= 60 && m <= 150)) {
                ok = false;
                seen += (seen.empty() ? "" : ", ") + name + " " + Fmt(m) + " s";
            }
        }
        checks.push_back({"median match length 60–150 s on every level", ok, ok ? "all within" : seen});
    }
    {
        std::string seen;
        for (auto& [name, f] : levels)
            if (f.idleUnder10 > 0)
                seen += (seen.empty() ? "" : ", ") + name + " (" + std::to_string(f.idleUnder10) + ")";
        checks.push_back(
            {"an idle user survives ≥ 10 s on every level and seed", seen.empty(),
             seen.empty()
                 ? "shortest " +
                       Fmt(all.survivals.empty() ? NAN : *std::min_element(all.survivals.begin(), all.survivals.end()),
                           1) +
                       " s"
                 : "under 10 s on " + seen});
    }
    {
        const double w = all.share(all.victories, all.matches);
        // The unrounded share is compared, so 0.404 misses the target although the text shows "40
        // %". With no matches the share is NAN, every comparison is false and the target is unmet;
        // the shares below behave alike.
        checks.push_back({"the autopilot wins 20–40 % overall", w >= 0.2 && w <= 0.4, Pct(w)});
        std::string seen;
        for (auto& [name, f] : levels)
            if (f.victories == 0) seen += (seen.empty() ? "" : ", ") + name;
        checks.push_back({"the autopilot wins at least once on every level", seen.empty(),
                          seen.empty() ? "yes" : "no victory on " + seen});
    }
    {
        const double h = all.share(all.causes.count("hazard") ? all.causes.at("hazard") : 0, all.deaths());
        checks.push_back({"at most 25 % of deaths follow a hazard push", h <= 0.25, Pct(h)});
        const double k = all.share(all.threeKills, all.matches);
        checks.push_back({"someone reaches 3 kills in ≥ 50 % of matches", k >= 0.5, Pct(k)});
        const double b = all.share(all.bosses, all.matches);
        checks.push_back({"the boss drops in ≥ 30 % of matches", b >= 0.3, Pct(b)});
    }

    Json j;
    j["seconds"] = cap;
    j["overall"] = all.ToJson();
    Json lv = Json::object();
    for (auto& [name, f] : levels) lv[name] = f.ToJson();
    j["levels"] = lv;
    if (!couch.empty()) {
        Json cj = Json::object();
        for (auto& [mode, f] : couch) {
            Json m = f.ToJson();
            m["people"] = People(mode);
            Json per = Json::object();
            // couchLevels is filled together with `couch`, so this lookup finds an existing entry.
            for (auto& [name, lf] : couchLevels[mode]) per[name] = lf.ToJson();
            m["levels"] = per;
            cj[mode] = m;
        }
        j["couch"] = cj;
    }
    Json tj = Json::array();
    // Every inner pair begins with a string, so the JSON library builds an object from the list,
    // not an array of arrays.
    for (auto& c : checks) tj.push_back({{"target", c.what}, {"met", c.met}, {"seen", c.seen}});
    j["targets"] = tj;
    Json rj = Json::array();
    for (auto& r : runs) {
        Json x{{"scene", r.scene}, {"seed", r.seed}, {"mode", r.mode}};
        if (Played(r.mode)) {
            x["result"] = r.result;
            if (People(r.mode) > 1 && r.result == "victory") x["wonBy"] = PersonName(r.winnerPlayer);
            // An undecided run shows the cap here; `result` tells it from a match decided at that
            // very time.
            x["length"] = Round(r.length >= 0 ? r.length : cap);
            x["maxKills"] = r.maxKills;
            x["userKills"] = r.userKills;
            x["boss"] = r.boss;
            Json c = Json::object();
            for (auto& [k, n] : r.causes) c[k] = n;
            x["deaths"] = c;
        } else {
            x["survival"] = Round(r.userDeath >= 0 ? r.userDeath : cap);
        }
        if (!replay.empty()) x["replay"] = command(r);
        rj.push_back(x);
    }
    j["runs"] = rj;
    // The temporary stream is flushed and closed at the end of this statement.
    std::ofstream(out) << j.dump(1) << "\n";

    // Gathered in memory first, so that the printed table and the file hold the same text.
    std::ostringstream md;
    md << "| level | median s | p10 s | p90 s | won / lost / undecided | idle user min s | blow / hazard / fall "
          "deaths | hazard share | 3 kills | boss | user kills |\n";
    md << "|---|---|---|---|---|---|---|---|---|---|---|\n";
    // The cells must follow the header's column order, as nothing else ties them together.
    auto row = [&](const std::string& name, const Figures& f) {
        // Other causes, such as "unknown", get no column but still count in deaths(): 4 blow, 3
        // hazard, 2 fall and 1 unknown give a hazard share of 30 %.
        auto c = [&](const char* k) { return std::to_string(f.causes.count(k) ? f.causes.at(k) : 0); };
        md << "| " << name << " | " << Fmt(Quantile(f.lengths, 0.5)) << " | " << Fmt(Quantile(f.lengths, 0.1)) << " | "
           << Fmt(Quantile(f.lengths, 0.9)) << " | " << f.victories << " / " << f.defeats << " / " << f.undecided
           << " | " << Fmt(f.survivals.empty() ? NAN : *std::min_element(f.survivals.begin(), f.survivals.end()), 1)
           << " | " << c("blow") << " / " << c("hazard") << " / " << c("fall") << " | "
           << Pct(f.share(f.causes.count("hazard") ? f.causes.at("hazard") : 0, f.deaths())) << " | "
           << Pct(f.share(f.threeKills, f.matches)) << " | " << Pct(f.share(f.bosses, f.matches)) << " | "
           << Fmt(f.share(f.userKills, f.matches), 2) << " |\n";
    };
    for (auto& [name, f] : levels) row(name, f);
    row("**all**", all);
    md << "\n| target | met | seen |\n|---|---|---|\n";
    for (auto& c : checks) md << "| " << c.what << " | " << (c.met ? "yes" : "**no**") << " | " << c.seen << " |\n";
    if (!couch.empty()) {
        md << "\nCouch matches, the autopilot playing every person (`--autopilot --players N`); they count toward "
              "none of the targets above:\n\n";
        md << "| people | matches | median s | p10 s | p90 s | won / lost / undecided | won by | blow / hazard / fall "
              "deaths | 3 kills | boss |\n";
        md << "|---|---|---|---|---|---|---|---|---|---|\n";
        // One row per mode over all its levels; the figures by level are in the JSON alone.
        for (auto& [mode, f] : couch) {
            auto c = [&](const char* k) { return std::to_string(f.causes.count(k) ? f.causes.at(k) : 0); };
            std::string by;
            for (auto& [person, n] : f.wonBy)
                by += (by.empty() ? "" : ", ") + PersonName(person) + " " + std::to_string(n);
            md << "| " << People(mode) << " | " << f.matches << " | " << Fmt(Quantile(f.lengths, 0.5)) << " | "
               << Fmt(Quantile(f.lengths, 0.1)) << " | " << Fmt(Quantile(f.lengths, 0.9)) << " | " << f.victories
               << " / " << f.defeats << " / " << f.undecided << " | " << (by.empty() ? "–" : by) << " | " << c("blow")
               << " / " << c("hazard") << " / " << c("fall") << " | " << Pct(f.share(f.threeKills, f.matches)) << " | "
               << Pct(f.share(f.bosses, f.matches)) << " |\n";
        }
    }
    if (!replay.empty() && !runs.empty()) {
        int couchRuns = 0;
        for (auto& [mode, f] : couch) couchRuns += f.matches;
        // {scene} and {seed} stay as placeholders for the reader to fill in.
        md << "\nReplay any match: `" << Replace(replay, "{mode}", "[ --autopilot[ --players N]]") << "` ("
           << all.matches << " autopilot and " << all.idleRuns << " idle runs";
        if (couchRuns > 0) md << ", " << couchRuns << " couch matches";
        md << " of " << Fmt(cap) << " s at most; every run's command is in balance.json).\n";
    }
    std::printf("%s", md.str().c_str());
    if (!table.empty()) std::ofstream(table) << md.str();
    return failed ? 1 : 0;
}
