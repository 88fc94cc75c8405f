// `make fairness`: many seeded picks of the party tools, each a real scene run headless the way
// `wobbet --headless` runs it, and Pearson chi-square tests of the results.
//
//   party_fairness part KIND MASTER FIRST COUNT OUT.json   picks FIRST.. of KIND, counts to OUT
//   party_fairness input KIND I MASTER                     the input script of pick I (stdout)
//   party_fairness report MASTER DIR PART.json...          bench/fairness.{json,md,png} in DIR
//
// KIND: spinner12 (the standard wheel), spinner5 (a five-entry wheel of the player's own),
// chooser (one winner among 2..10 fingers), teams2..teams4 (team mode), winners3 (three winners),
// coin. Spinner and chooser picks each run in a fresh engine seeded with the pick's own seed, so
// `wobbet --headless --scene ... --seed SEED --input <script>` repeats any one of them. Coin flips
// run in one long run with seeds shown (each flip re-seeds the dice with its own seed, the run's
// seed mixed with the flip's number) at 10 frames a second; the face is drawn at the tap, so a run
// at any frame rate with `--seed SEED` and one tap repeats it.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/Systems.h"
#include "bench/FairnessStats.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/RunConfig.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/RenderSystem.h"
#include "game/PartyTools/PartyPrefs.h"
#include "game/PartyTools/PickSeed.h"
#include "game/PartyTools/Whirlo/UISpin.h"
#include "game/PartyTools/Whirlo/WheelStore.h"
#include "game/Tamsel/PrefsType/PrefStore.h"

namespace {

using engine::Json;
using namespace fairness;

// Report tests this wheel with five sectors, so the number of entries here and the count there
// must change together.
const std::vector<std::string> kFive = {"Pizza", "Tacos", "Sushi", "Curry", "Noodles"};

// What a KIND argument stands for: the scene to load and, for the chooser, its setup. Mode 0 picks
// one winner, mode 1 picks `count` winners and mode 2 splits the fingers into `count` teams.
struct Kind {
    std::string name, scene;
    int fingers = 0;  // chooser kinds: 0 = 2..10 by pick
    int mode = 0, count = 0;
};

Kind KindOf(const std::string& k) {
    if (k == "spinner12") return {k, "Spinner"};
    if (k == "spinner5") return {k, "Spinner"};
    if (k == "chooser") return {k, "FingerChooser", 0, 0, 0};
    if (k == "winners3") return {k, "FingerChooser", 0, 1, 3};
    // The number is read after the five letters of "teams", so "teams3" gives mode 2 with a count
    // of 3.
    if (k.rfind("teams", 0) == 0) return {k, "FingerChooser", 0, 2, std::atoi(k.c_str() + 5)};
    if (k == "coin") return {k, "CoinFlip"};
    throw std::runtime_error("unknown kind " + k);
}

// Hashes the kind's name (32-bit FNV-1a), so that kinds sharing a master seed draw from different
// seeds. The cast keeps the result the same whether plain char is signed or not. Changing the hash
// changes the seed of each pick.
std::uint32_t KindIndex(const std::string& k) {
    std::uint32_t h = 2166136261u;
    for (char c : k) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

/// Pick `i` of `kind`'s own seed.
std::uint32_t PickSeedOf(std::uint32_t master, const std::string& kind, std::uint32_t i) {
    // The seed depends on the master, the kind and the number alone. A kind can therefore be split
    // into parts at any point, and the input command finds the same seed again.
    return PickSeed::Mix(master ^ KindIndex(kind), i);
}

// The finger count cycles with the pick number and is not random, so the counts are spread evenly.
// For the plain chooser low is 2 and the cycle is 11 - 2 = 9 long: pick 0 has 2 fingers, pick 8
// has 10 and pick 9 has 2 again.
int FingersOf(const Kind& k, std::uint32_t i) {
    if (k.fingers) return k.fingers;
    // Teams need at least one finger each. Three winners start from 4 fingers, so at least one
    // finger loses.
    const int low = k.mode == 2 ? std::max(2, k.count) : k.mode == 1 ? 4 : 2;
    return low + static_cast<int>(i % static_cast<std::uint32_t>(11 - low));
}

// Builds the input script from the kind and the pick number only, so a replay gets the same events
// as the measured run.
std::string InputOf(const Kind& k, std::uint32_t i) {
    std::ostringstream s;
    s << R"({"events":[)";
    if (k.scene == "Spinner") {
        s << R"({"t":0.5,"button":"SpinButton"})";
    } else if (k.scene == "FingerChooser") {
        const int n = FingersOf(k, i);
        for (int f = 0; f < n; ++f) {
            // Fingers stand in rows of four. Finger 5 is at x = 150 + 1 * 260 = 410 and y = 560 +
            // 1 * 330 = 890.
            const int x = 150 + (f % 4) * 260, y = 560 + (f / 4) * 330;
            s << R"({"t":0.3,"touch":{"id":)" << f << R"(,"phase":"began","x":)" << x << R"(,"y":)" << y << "}},";
        }
        // The start comes 0.7 s after the touches, which have no end event and so stay down. This
        // event also closes the list: each touch before it ends with a comma, which would be
        // invalid JSON without it.
        s << R"({"t":1.0,"button":"StartButton"})";
    } else {
        s << R"({"t":0.5,"click":{"x":540,"y":1000}})";
    }
    s << "]}";
    return s.str();
}

std::string MakeDataDir(const Kind& k) {
    // mkdtemp replaces the X characters in place, so the string holds the real folder name
    // afterwards. The caller has to remove the folder.
    std::string tmpl = (std::filesystem::temp_directory_path() / "wobbet-fair-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("cannot create a temporary data folder");
    return tmpl;
}

/// One engine as the headless runner sets it up; runs `input` until `done` says so or `seconds`.
class PartyRun {
public:
    // The order matters: the seed goes into the global run config before the engine exists, so
    // setup code that reads it sees this run's value. The config is shared by the process, so runs
    // follow one another and do not overlap.
    PartyRun(const std::string& dataDir, std::uint32_t seed, double fps) : clockFps_(fps) {
        engine::Debug::SetConsole(false);
        app::AppOptions ao;
        ao.headless = true;
        ao.fps = fps;
        ao.seed = seed;
        ao.dataDir = dataDir;
        auto clock = std::make_unique<engine::SimulatedClock>(fps);
        clock_ = clock.get();
        engine::EngineSettings settings;
        settings.headless = true;
        engine::RunConfig::current().seed = seed;
        engine_ = std::make_unique<engine::Engine>(std::move(clock), settings);
        app::PrepareRun(*engine_, ao);
        // The results come from trace lines, so drawing would only cost time.
        if (auto* rs = engine_->GetSystem<engine::RenderSystem>()) rs->SetDrawing(false);
        input_ = engine_->GetOrAddSystem<engine::InputSystem>();
        token_ = engine::Trace::AddListener([this](const Json& line) { lines.push_back(line); });
    }
    ~PartyRun() {
        // The listener holds `this`, so it goes first. Lines traced while the engine shuts down
        // then no longer reach this object.
        engine::Trace::RemoveListener(token_);
        engine_.reset();
    }
    // Must come before RunUntil, which uses the script created here. The scene is loaded at once,
    // so its objects can be changed before the first frame.
    void Start(const std::string& scene, const std::string& script) {
        scripted_ = std::make_unique<engine::ScriptedInput>(engine::InputScript::Parse(script, "pick.json"),
                                                            [](const std::string&) {});
        engine_->LoadSceneNow(scene);
    }
    template <class Done>
    void RunUntil(double seconds, Done done) {
        // `seconds` is a point on the run's clock and not a duration, so callers who want a
        // duration add now(). The small margin keeps rounding in the clock from adding a frame.
        // `done` is asked before each frame, so a run stops right after the frame that met it.
        while (clock_->Now() < seconds - 1e-9 && !done()) {
            // Input due by now is delivered before the frame, so that frame can react to it. The
            // clock moves last.
            scripted_->Deliver(clock_->Now(), *input_);
            engine_->Frame();
            clock_->Tick();
        }
    }
    /// Delivers one more tap at the given point at the current time.
    void Tap(engine::Vector2 p) { input_->PushTap(p); }
    void TapButton(const std::string& name) { input_->PushButtonTap(name); }
    double now() const { return clock_->Now(); }

    // Trace lines since the start of the run or since the caller last cleared them. Running more
    // frames can move the elements, so pointers into the list must not be kept across RunUntil.
    std::vector<Json> lines;

private:
    double clockFps_;
    // Points into the clock that was handed to the engine, so it is valid only while engine_
    // lives.
    engine::SimulatedClock* clock_ = nullptr;
    std::unique_ptr<engine::Engine> engine_;
    engine::InputSystem* input_ = nullptr;
    std::unique_ptr<engine::ScriptedInput> scripted_;
    int token_ = -1;
};

// Searches from the back for the newest line of the given event. The result points into `lines`
// and holds until that list changes; it is null when there is no such line.
const Json* Last(const std::vector<Json>& lines, const std::string& ev) {
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        if ((*it)["ev"] == ev) return &*it;
    return nullptr;
}

/// Writes the preferences a kind needs into `dir` (a short run that saves at quit).
void PreparePrefs(const Kind& k, const std::string& dir) {
    // No scene is started. The run is there so that the preferences are written with this data
    // folder in place.
    PartyRun run(dir, 1, 60);
    if (k.name == "spinner5") {
        Whirlo::WheelStore::Put("Fairness five", kFive);
        // The wheel is selected by name, so it has to be stored first.
        Whirlo::WheelStore::Select("Fairness five");
    }
    // Mode 0 writes nothing, so the one-winner chooser runs on the default preferences.
    if (k.mode) {
        Tamsel::PrefStore::SetInt(PartyPrefs::kChooserMode, k.mode);
        if (k.mode == 1) Tamsel::PrefStore::SetInt(PartyPrefs::kChooserWinners, k.count);
        if (k.mode == 2) Tamsel::PrefStore::SetInt(PartyPrefs::kChooserTeams, k.count);
    }
    // Part reads each flip's seed from the text on screen, so the seed has to be shown.
    if (k.name == "coin") Tamsel::PrefStore::SetBool(PartyPrefs::kShowSeed, true);
    // Each later run is a new engine on the same folder and finds these values only if they are
    // saved.
    Tamsel::PrefStore::Save();
}

// The output is written after the last pick, and a pick without a result throws, so a failed part
// leaves no half-filled file. For the coin, `first` only chooses the seed of the long run, and its
// flips count from 0.
int Part(const std::string& kindName, std::uint32_t master, std::uint32_t first, std::uint32_t count,
         const std::string& out) {
    const Kind k = KindOf(kindName);
    const std::string dir = MakeDataDir(k);
    PreparePrefs(k, dir);
    Json picks = Json::array();
    if (k.scene == "CoinFlip") {
        // One long run: a tap every 2.2 s, each flip seeded by its own seed.
        const std::uint32_t runSeed = PickSeedOf(master, kindName, first);
        PartyRun run(dir, runSeed, 10);
        run.Start(k.scene, R"({"events":[]})");
        // Gives the scene half a second before the first tap.
        run.RunUntil(0.5, [] { return false; });
        for (std::uint32_t i = 0; i < count; ++i) {
            // Lines of the flip before must go, or its face, seed or advert could be taken for
            // this one's.
            run.lines.clear();
            run.Tap({540, 1000});
            run.RunUntil(run.now() + 2.2, [&] { return false; });
            // A flip may show an advert (the coin asks the ad pacing): close it when it lets us.
            auto showing = [&run] {
                // The last line about the advert decides, so one that opened and closed again
                // since the tap counts as gone.
                bool on = false;
                for (auto& l : run.lines)
                    if (l["ev"] == "active" && l["object"] == "HouseAdvert") on = l["value"].get<bool>();
                return on;
            };
            // The close button may not work at once, so it is tapped every half second for up to
            // 120 simulated seconds.
            for (const double giveUp = run.now() + 120; showing() && run.now() < giveUp;) {
                run.TapButton("AdCloseButton");
                run.RunUntil(run.now() + 0.5, [] { return false; });
            }
            const Json* coin = Last(run.lines, "coin");
            // The loop does not stop at the first match, so the newest seed text that is not empty
            // wins.
            const Json* seed = nullptr;
            for (auto& l : run.lines)
                if (l["ev"] == "text" && l["object"] == "CoinSeed" && !l["value"].get<std::string>().empty()) seed = &l;
            if (!coin) throw std::runtime_error("coin flip " + std::to_string(i) + " did not land");
            // The seed's digits start after five characters of label. A flip with no seed text is
            // recorded with seed 0.
            picks.push_back({{"face", (*coin)["face"]},
                             {"seed", seed ? std::stoul((*seed)["value"].get<std::string>().substr(5)) : 0}});
        }
    } else {
        for (std::uint32_t i = first; i < first + count; ++i) {
            const std::uint32_t seed = PickSeedOf(master, kindName, i);
            // A new engine for each pick keeps state in memory from leaking into the next one,
            // while the shared folder carries the kind's preferences.
            PartyRun run(dir, seed, 60);
            run.Start(k.scene, InputOf(k, i));
            const std::string ev = k.scene == "Spinner" ? "spin" : "chooser";
            // Ends with the frame that traces the result. The 20 seconds only bound a pick that
            // never gives one.
            run.RunUntil(20, [&] { return Last(run.lines, ev) != nullptr; });
            const Json* r = Last(run.lines, ev);
            if (!r) throw std::runtime_error(kindName + " pick " + std::to_string(i) + " gave no result");
            // Copied, because the line belongs to `run`, which ends with this pass of the loop.
            // Timing and event name are dropped, and the result fields that Report reads stay.
            Json p = *r;
            p.erase("t");
            p.erase("frame");
            p.erase("ev");
            // The seed and the number are what a replay of this pick needs.
            p["seed"] = seed;
            p["i"] = i;
            if (k.scene == "FingerChooser") p["fingers"] = FingersOf(k, i);
            picks.push_back(p);
        }
    }
    // With an error code, a failed clean-up does not throw, so the finished picks are still
    // written.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::ofstream(out) << Json{{"kind", kindName}, {"master", master}, {"first", first}, {"picks", picks}}.dump()
                       << "\n";
    return 0;
}

/// How far the standard wheel turns for torques FROM..TO in steps of STEP (for tuning the
/// torque range to a whole number of turns): one line "torque degrees" each.
int Travel(double from, double to, double step) {
    const Kind k = KindOf("spinner12");
    const std::string dir = MakeDataDir(k);
    // Adding `step` again and again gathers rounding errors. The margin keeps the last torque in
    // when the sum lands just above `to`.
    for (double torque = from; torque <= to + 1e-9; torque += step) {
        PartyRun run(dir, 1, 60);
        run.Start(k.scene, InputOf(k, 0));
        // With both limits equal, the torque no longer depends on the seed. This has to happen
        // after Start, which loads the scene holding the wheel, and before the button press at 0.5
        // s.
        Whirlo::UISpin::instance->minForce = Whirlo::UISpin::instance->maxForce = static_cast<float>(torque);
        // NaN means no result yet. It also ends the run once replaced, and it is printed if the
        // wheel gives no result in 20 seconds.
        double at = std::nan("");
        const int token = engine::Trace::AddListener([&](const Json& line) {
            // Only the first result text counts, so the angle is the one at the moment the result
            // appears. The absolute value hides the turning direction.
            if (std::isnan(at) && line["ev"] == "text" && line["object"] == "ResultText")
                at = std::fabs(Whirlo::UISpin::instance->spinBody->rotation());
        });
        run.RunUntil(20, [&] { return !std::isnan(at); });
        engine::Trace::RemoveListener(token);
        std::printf("%.4f %.3f\n", torque, at);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}

// Gathers the picks of the parts by kind, runs the tests and writes the data, the text and the
// picture. The return value becomes the exit status, so an unfair result fails the command.
int Report(std::uint32_t master, const std::string& dir, const std::vector<std::string>& parts) {
    std::map<std::string, std::vector<Json>> picks;
    for (const std::string& p : parts) {
        std::ifstream in(p);
        const Json j = Json::parse(in);
        // Parts of the same kind are joined in the order of the arguments. This order matters for
        // the coin, where neighbouring flips are compared.
        for (auto& x : j["picks"]) picks[j["kind"].get<std::string>()].push_back(x);
    }
    std::vector<Test> tests;
    // Adds one test over all sectors and one for each sector against the rest: 13 for the standard
    // wheel and 6 for the five-entry one. An index outside the wheel throws in at() and is not
    // miscounted.
    auto spinner = [&](const std::string& kind, size_t sectors, const std::string& label) {
        std::vector<long> counts(sectors, 0);
        for (auto& p : picks[kind]) ++counts.at(p["index"].get<size_t>());
        tests.push_back(ChiSquare(kind + ".sectors", label + ": every sector", counts, Uniform(sectors)));
        long n = 0;
        for (long c : counts) n += c;
        // Two cells each: with 12 sectors, this one should get 1/12 of the picks and the others
        // 11/12 together. A single odd sector shows up more clearly here than in the joint test.
        for (size_t s = 0; s < sectors; ++s)
            tests.push_back(ChiSquare(kind + ".share" + std::to_string(s),
                                      label + ": sector " + std::to_string(s) + "'s share", {counts[s], n - counts[s]},
                                      {1.0 / static_cast<double>(sectors), 1 - 1.0 / static_cast<double>(sectors)}));
    };
    spinner("spinner12", 12, "Standard wheel");
    spinner("spinner5", 5, "Five-entry wheel");
    // The chooser: the winner's position among n fingers, for each n.
    for (int n = 2; n <= 10; ++n) {
        // Each finger count has its own test, because the fair share is 1 / n. Pooled picks would
        // mix shares of 1/2 and 1/10.
        std::vector<long> counts(static_cast<size_t>(n), 0);
        for (auto& p : picks["chooser"])
            if (p["fingers"] == n) ++counts.at(p["winner"].get<size_t>());
        tests.push_back(ChiSquare("chooser.n" + std::to_string(n), "One winner of " + std::to_string(n) + " fingers",
                                  counts, Uniform(static_cast<size_t>(n))));
    }
    // Teams: sizes never differ by more than one; finger 0 lands in each team as often as the
    // team's share of the places (team A takes the spare places when the count does not divide).
    Json balance = Json::object();
    for (int t = 2; t <= 4; ++t) {
        const std::string kind = "teams" + std::to_string(t);
        std::vector<long> firstTeam(static_cast<size_t>(t), 0);
        std::vector<double> share(static_cast<size_t>(t), 0);
        long unbalanced = 0;
        for (auto& p : picks[kind]) {
            // Starts above any possible team size, since a game has at most 10 fingers.
            size_t lo = 1000, hi = 0;
            const double n = p["fingers"].get<double>();
            for (size_t team = 0; team < p["teams"].size(); ++team) {
                lo = std::min(lo, p["teams"][team].size()), hi = std::max(hi, p["teams"][team].size());
                // Each game adds the team's part of the fingers, divided by the number of games,
                // so the shares add up to 1. Four fingers in three teams of 2, 1 and 1 add 0.5,
                // 0.25 and 0.25 before that division.
                share[team] +=
                    static_cast<double>(p["teams"][team].size()) / n / static_cast<double>(picks[kind].size());
                for (auto& id : p["teams"][team])
                    if (id == 0) ++firstTeam[team];
            }
            // Adds 1 when the largest and smallest team differ by two or more: sizes 4, 3, 3 are
            // fine, while 4, 4, 2 count.
            unbalanced += hi - lo > 1;
        }
        balance[kind] = {{"games", picks[kind].size()}, {"unbalanced", unbalanced}};
        tests.push_back(ChiSquare(kind + ".finger0", std::to_string(t) + " teams: finger 0's team", firstTeam, share));
    }
    // Three winners: always distinct; each finger of 4..10 wins with share 3 / n.
    long repeated = 0;
    {
        std::vector<long> wins(10, 0);
        std::vector<double> share(10, 0);
        double total = 0;
        for (auto& p : picks["winners3"]) {
            std::vector<int> ids;
            for (auto& id : p["winners"]) ids.push_back(id.get<int>());
            std::sort(ids.begin(), ids.end());
            // Equal ids are neighbours only after sorting, so the sort has to come first.
            repeated += std::adjacent_find(ids.begin(), ids.end()) != ids.end();
            for (int id : ids) ++wins[static_cast<size_t>(id)];
            const int n = p["fingers"];
            // Low fingers take part in more games than high ones, so their expected wins are
            // higher. A game with 4 fingers adds 0.75 to each of fingers 0 to 3, which makes 3 in
            // total, the number of winners.
            for (int f = 0; f < n; ++f) share[static_cast<size_t>(f)] += 3.0 / n;
            total += 3;
        }
        // Turns expected wins into shares that add up to 1. The lower bound of 1 avoids dividing
        // by zero when there are no picks.
        for (double& s : share) s /= std::max(1.0, total);
        tests.push_back(ChiSquare("winners3.fingers", "Three winners: each finger's wins", wins, share));
    }
    {
        long faces[2] = {0, 0};
        for (auto& p : picks["coin"]) ++faces[p["face"].get<int>()];
        tests.push_back(ChiSquare("coin.faces", "Coin: both faces", {faces[0], faces[1]}, {0.5, 0.5}));
        // Runs: a face repeats the last one half the time.
        long same = 0, pairs = 0;
        // A coin that strictly alternates would pass the count of faces but fail here. N flips
        // give N - 1 pairs, and an empty list gives none.
        for (size_t i = 1; i < picks["coin"].size(); ++i, ++pairs)
            same += picks["coin"][i]["face"] == picks["coin"][i - 1]["face"];
        tests.push_back(
            ChiSquare("coin.repeat", "Coin: a flip repeats the last face", {same, pairs - same}, {0.5, 0.5}));
    }

    // Must follow the last test added, because the limit is shared among them: 13 + 6 + 9 + 3 + 1
    // + 2 = 34 tests, so each one fails below 0.01 / 34, about 0.00029.
    const double alpha = 0.01, each = alpha / static_cast<double>(tests.size());
    // A finger winning twice in one game, or uneven teams, breaks a fixed rule and is not a matter
    // of chance. One case fails the report whatever the p values are.
    bool pass = repeated == 0;
    for (auto& [kind, b] : balance.items()) pass = pass && b["unbalanced"] == 0;
    Json out = {{"seed", master},    {"alpha", alpha},     {"tests", tests.size()},
                {"alphaEach", each}, {"balance", balance}, {"winners3Repeated", repeated}};
    Json counts = Json::object();
    for (auto& [kind, list] : picks) counts[kind] = list.size();
    out["picks"] = counts;
    Json list = Json::array();
    double minP = 1;
    for (const Test& t : tests) {
        // A p value exactly at the limit passes. The JSON list and the table below use the same
        // comparison, so they agree with the verdict.
        pass = pass && t.p >= each;
        minP = std::min(minP, t.p);
        list.push_back({{"name", t.name},
                        {"what", t.what},
                        {"observed", t.observed},
                        {"chi2", t.chi2},
                        {"df", t.df},
                        {"p", t.p},
                        {"pass", t.p >= each}});
    }
    out["results"] = list;
    out["minP"] = minP;
    out["pass"] = pass;
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/fairness.json") << out.dump(2) << "\n";

    auto fmt = [](double v, const char* f) {
        char b[64];
        std::snprintf(b, sizeof b, f, v);
        return std::string(b);
    };
    std::ostringstream md;
    md << "# Party tools: fairness\n\n";
    md << "`make fairness` on " << (pass ? "a passing" : "a FAILING") << " run: master seed **" << master << "**, "
       << tests.size() << " Pearson chi-square tests sharing an overall significance of 1 % (Bonferroni: each test "
       << "fails below p = " << fmt(each, "%.2e") << "). Smallest p: " << fmt(minP, "%.4f") << ".\n\n";
    md << "| picks | count |\n|---|---:|\n";
    for (auto& [kind, n] : counts.items()) md << "| " << kind << " | " << n << " |\n";
    md << "\nTeam sizes differing by more than one: ";
    for (auto& [kind, b] : balance.items()) md << kind << " " << b["unbalanced"] << " of " << b["games"] << "; ";
    md << "three-winner games with a finger twice: " << repeated << ".\n\n";
    md << "| test | what | chi-square | df | p | result |\n|---|---|---:|---:|---:|---|\n";
    for (const Test& t : tests)
        md << "| " << t.name << " | " << t.what << " | " << fmt(t.chi2, "%.2f") << " | " << t.df << " | "
           << fmt(t.p, "%.4f") << " | " << (t.p >= each ? "pass" : "FAIL") << " |\n";
    md << "\n![observed over expected counts](fairness.png)\n\nThe picture: for the standard wheel, the five-entry "
          "wheel, "
          "the one-winner chooser at 10 fingers, the three-team chooser, the three-winner chooser and the coin, each "
          "bar "
          "is a sector's (finger's, team's, face's) count over its fair share; the line is the fair share.\n\n";
    md << "Replay any pick: `party_fairness input KIND I " << master
       << " > in.json` and `wobbet --headless --scene "
          "SCENE --seed SEED --input in.json --seconds 12 --trace -` with SEED from `fairness-picks` (the part files) "
          "and, for the five-entry wheel and the chooser's modes, a data folder with the same preferences.\n";
    std::ofstream(dir + "/fairness.md") << md.str();

    // Returns a pointer into `tests`, which must not grow after this. A name that is not found
    // gives null, and the picture leaves it out.
    auto find = [&](const std::string& name) -> const Test* {
        for (const Test& t : tests)
            if (t.name == name) return &t;
        return nullptr;
    };
    std::vector<const Test*> shown;
    for (const char* n :
         {"spinner12.sectors", "spinner5.sectors", "chooser.n10", "teams3.finger0", "winners3.fingers", "coin.faces"})
        if (const Test* t = find(n)) shown.push_back(t);
    Picture(shown, dir + "/fairness.png");
    std::printf("%s", md.str().c_str());
    return pass ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const std::vector<std::string> a(argv + 1, argv + argc);
        if (a.size() == 6 && a[0] == "part")
            return Part(a[1], static_cast<std::uint32_t>(std::stoul(a[2])),
                        static_cast<std::uint32_t>(std::stoul(a[3])), static_cast<std::uint32_t>(std::stoul(a[4])),
                        a[5]);
        if (a.size() == 4 && a[0] == "input") {
            const Kind k = KindOf(a[1]);
            const auto i = static_cast<std::uint32_t>(std::stoul(a[2]));
            std::printf("%s\n", InputOf(k, i).c_str());
            // The seed goes to stderr, so that stdout can be redirected into a file holding only
            // the script.
            std::fprintf(stderr, "seed %u\n", PickSeedOf(static_cast<std::uint32_t>(std::stoul(a[3])), a[1], i));
            return 0;
        }
        if (a.size() == 4 && a[0] == "travel") return Travel(std::stod(a[1]), std::stod(a[2]), std::stod(a[3]));
        if (a.size() >= 3 && a[0] == "report")
            return Report(static_cast<std::uint32_t>(std::stoul(a[1])), a[2], {a.begin() + 3, a.end()});
        std::fprintf(stderr,
                     "usage: party_fairness part KIND MASTER FIRST COUNT OUT | input KIND I MASTER | report MASTER DIR "
                     "PARTS...\n");
        return 2;
    } catch (const std::exception& e) {
        // Numbers that cannot be read, unknown kinds and picks without a result end here with
        // status 1. Wrong usage gives 2.
        std::fprintf(stderr, "party_fairness: %s\n", e.what());
        return 1;
    }
}
