// The party tools past their defaults, in the shipped scenes: the spinner's own wheels and
// elimination rounds, the chooser's modes and colour-blind marks, the coin's history, streaks
// and best-of matches, and picks that show their seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "PartyWorld.h"
#include "content/prefabs/PartyArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/PartyTools/PartyPrefs.h"
#include "game/PartyTools/TouchItem.h"
#include "game/PartyTools/UIClassic.h"
#include "game/PartyTools/Whirlo/CoinBoard.h"
#include "game/PartyTools/Whirlo/CoinHistory.h"
#include "game/PartyTools/Whirlo/SpinnerVisit.h"
#include "game/PartyTools/Whirlo/UISpin.h"
#include "game/PartyTools/Whirlo/WheelEditor.h"
#include "game/PartyTools/Whirlo/WheelStore.h"
#include "game/Tamsel/PrefsType/PrefStore.h"

using party::PartyWorld;
using Tamsel::PrefStore;

namespace {

// `body` is the text of one or more JSON members without outer braces, such as "key":{...}. The
// result is one script event, and callers put the commas between events themselves.
std::string At(double t, const std::string& body) {
    return R"({"t":)" + std::to_string(t) + "," + body + "}";
}
std::string Button(double t, const std::string& name) {
    return At(t, R"("button":")" + name + R"(")");
}
std::string Click(double t) {
    return At(t, R"("click":{"x":540,"y":1000})");
}
// Sends the start of a touch and no end, so the finger stays down for the rest of the run.
std::string Finger(double t, int id, float x, float y) {
    return At(t, R"("touch":{"id":)" + std::to_string(id) + R"(,"phase":"began","x":)" + std::to_string(x) +
                     R"(,"y":)" + std::to_string(y) + "}");
}
std::string Fingers(int n) {
    // Fingers 0 to n - 1 all land at 0.3 seconds on a grid of four columns. Finger 6 has column 6
    // % 4 = 2 and row 6 / 4 = 1, which puts it at x 670, y 890.
    std::string s;
    for (int f = 0; f < n; ++f)
        s += (f ? "," : "") +
             Finger(0.3, f, 150.0f + static_cast<float>(f % 4) * 260.0f, 560.0f + static_cast<float>(f / 4) * 330.0f);
    return s;
}

/// Opens `scene` with preferences set by `prefs` first (the scene is built again after them).
template <class Prefs>
void OpenWith(PartyWorld& w, const std::string& scene, Prefs prefs, std::uint32_t seed = 1) {
    // The order matters: Open starts the engine and seeds the dice, the preferences are then
    // written into that running world, and the second load builds a scene that finds them. The
    // dice are not seeded again for the second load.
    w.Open(scene, seed);
    prefs();
    w.engine().LoadSceneNow(scene);
}

engine::Text* TextOf(const std::string& name) {
    auto* go = engine::GameObject::Find(name);
    return go ? go->GetComponent<engine::Text>() : nullptr;
}
bool Shown(const std::string& name) {
    auto* go = engine::GameObject::Find(name);
    return go && go->activeInHierarchy();
}

}  // namespace

// Each sector is 360 / sectors degrees wide. Clockwise takes the boundary at or below z, the other
// way the next one strictly above it, and the index is that boundary's number, with 360 wrapping
// to 0. With five sectors, 72 clockwise stays at 72 (index 1), while 72 the other way goes on to
// 144 (index 2).
TEST(SpinnerSectors, TheIndexRuleHoldsOnBoundariesForAnySectorCount) {
    struct Case {
        float z;
        bool clockWise;
        int sectors;
        float target;
        int index;
    } cases[] = {
        // Five sectors of 72 degrees.
        {72, true, 5, 72, 1},
        {72, false, 5, 144, 2},
        {71.9f, false, 5, 72, 1},
        {0, false, 5, 72, 1},
        {359, false, 5, 360, 0},
        {359, true, 5, 288, 4},
        {143.99f, true, 5, 72, 1},
        // Twenty-four of 15.
        {15, true, 24, 15, 1},
        {15, false, 24, 30, 2},
        {359.5f, false, 24, 360, 0},
        {345, true, 24, 345, 23},
        // Two halves.
        {180, true, 2, 180, 1},
        {179, false, 2, 180, 1},
        {181, false, 2, 360, 0},
        // Twelve: the standard rule.
        {45, true, 12, 30, 1},
        {90, false, 12, 120, 4},
        {359, false, 12, 360, 0},
    };
    for (const Case& c : cases) {
        float target = -1;
        // The third argument is the label count and the last the sector count. They are equal
        // here, so no index falls back to 0 for want of a label.
        EXPECT_EQ(Whirlo::UISpin::ResultIndex(c.z, c.clockWise, c.sectors, &target, c.sectors), c.index)
            << c.z << (c.clockWise ? " cw" : " ccw") << " of " << c.sectors;
        EXPECT_NEAR(target, c.target, 1e-3) << c.z << " of " << c.sectors;
    }
}

TEST(SpinnerWheels, AnOwnWheelHasOneSectorPerEntryAndResetBringsBackTheStandardTwelve) {
    PartyWorld w;
    OpenWith(w, "Spinner", [] {
        Whirlo::WheelStore::Put("Lunch", {"Pizza", "Tacos", "Sushi", "Curry", "Noodles"});
        Whirlo::WheelStore::Select("Lunch");
    });
    auto& spin = *Whirlo::UISpin::instance;
    EXPECT_EQ(spin.sectorCount, 5);
    EXPECT_EQ(spin.spinResults, (std::vector<std::string>{"Pizza", "Tacos", "Sushi", "Curry", "Noodles"}));
    w.Script(Button(0.5, "SpinButton"));
    w.RunUntil(14);
    auto spins = w.Events("spin");
    ASSERT_EQ(spins.size(), 1u);
    // The drawn sector is not fixed here; the traced label only has to be the one stored at the
    // traced index.
    EXPECT_EQ(spins[0]["label"], spin.spinResults.at(spins[0]["index"].get<size_t>()));

    // The editor's "Reset to default" picks the standard wheel again; the saved one stays.
    auto* editor = engine::FindObjectOfType<Whirlo::WheelEditor>(true);
    ASSERT_NE(editor, nullptr);
    editor->Open();
    EXPECT_EQ(editor->wheelName(), "Lunch");
    editor->ResetToDefault();
    w.Step();
    w.Step();
    // Read through instance again, since spin was bound to the spinner before the reset.
    EXPECT_EQ(Whirlo::UISpin::instance->sectorCount, 12);
    EXPECT_EQ(Whirlo::UISpin::instance->spinResults.front(), "Truth");
    EXPECT_EQ(Whirlo::WheelStore::Names(), (std::vector<std::string>{"Lunch"}));
}

// Starts from the standard twelve: two pasted lines make 14, deleting the first entry leaves 13,
// and Cy makes 14 again. "Dare" at the front shows that it was "Truth" that went.
TEST(SpinnerWheels, TypedAndPastedEntriesBecomeASavedWheel) {
    PartyWorld w;
    w.Open("Spinner");
    w.Script(Button(0.5, "EditWheelButton") + "," + At(1.0, R"("text":"Ann\nBea")") + "," +
             Button(1.5, "EntryDelete1") + "," + At(2.0, R"("text":"Cy")") + "," +
             At(2.2, R"("key":{"code":"Return","phase":"down"})") + "," + Button(2.5, "EditorDoneButton"));
    w.RunUntil(3.0);
    const std::string name = Whirlo::WheelStore::Current();
    // No name was typed, so this is the one the wheel gets by itself.
    EXPECT_EQ(name, "My wheel");
    const auto entries = Whirlo::WheelStore::Entries(name);
    ASSERT_EQ(entries.size(), 14u);
    EXPECT_EQ(entries.front(), "Dare");
    EXPECT_EQ(entries.back(), "Cy");
    EXPECT_EQ(Whirlo::UISpin::instance->sectorCount, 14);
    // Typing while the editor is open clicks none of the spinner's key shortcuts.
    EXPECT_TRUE(w.Events("spin").empty());
    EXPECT_TRUE(w.Events("sound", "key", "Spin").empty());
}

// The spin at 0.5 is there to have the result card up when the editor opens at 12.0. Both could
// then take the keys, and the missing Home and ad events show that the card did not.
TEST(SpinnerWheels, KeysTypedInTheEditorOverTheResultCardPressNothingUnderIt) {
    PartyWorld w;
    w.Open("Spinner");
    const std::string key = R"("key":{"code":"Return","phase":"down"})";
    w.Script(Button(0.5, "SpinButton") + "," + Button(12.0, "EditWheelButton") + "," + At(12.5, R"("text":"R ")") +
             "," + At(12.6, key) + "," + At(13.0, R"("key":{"code":"Escape","phase":"down"})"));
    w.RunUntil(13.5);
    // Return added the entry (no SPIN AGAIN), Escape saved the wheel (no way home).
    EXPECT_EQ(w.Events("scene", "name", "Spinner").size(), 2u);
    EXPECT_TRUE(w.Events("scene", "name", "Home").empty());
    EXPECT_TRUE(w.Events("ad").empty());
    const auto entries = Whirlo::WheelStore::Entries(Whirlo::WheelStore::Current());
    // The standard twelve and the new one, which is stored without the space typed after it.
    ASSERT_EQ(entries.size(), 13u);
    EXPECT_EQ(entries.back(), "R");
}

TEST(SpinnerRounds, TheWinnerLeavesTheWheelUndoPutsItBackAndTheLastOneStandingEndsTheRound) {
    PartyWorld w;
    // The visit is reached without going through the world, so entries left by an earlier test in
    // the same process could otherwise spoil the round and the history count.
    Whirlo::SpinnerVisit::current().Clear();
    OpenWith(w, "Spinner", [] {
        Whirlo::WheelStore::Put("Trio", {"Ann", "Bea", "Cy"});
        Whirlo::WheelStore::Select("Trio");
        Whirlo::WheelStore::SetRemoveWinner(true);
    });
    auto& visit = Whirlo::SpinnerVisit::current();
    w.Script(Button(0.5, "SpinButton"));
    w.RunUntil(14);
    ASSERT_EQ(w.Events("spin").size(), 1u);
    const std::string first = w.Events("spin")[0]["label"];
    ASSERT_EQ(visit.round.size(), 2u);
    EXPECT_EQ(std::count(visit.round.begin(), visit.round.end(), first), 0);
    EXPECT_TRUE(Shown("UndoRemoveButton"));
    EXPECT_FALSE(Shown("FinalWinner"));

    // Undo: back in its place.
    w.Script(Button(14.5, "UndoRemoveButton"));
    w.RunUntil(15);
    EXPECT_EQ(visit.round, (std::vector<std::string>{"Ann", "Bea", "Cy"}));
    EXPECT_FALSE(Shown("UndoRemoveButton"));

    // Two spins more on the shrinking wheel: the last entry left is the final winner.
    for (int spin = 0; spin < 2; ++spin) {
        const double t = w.now();
        w.Script(Button(t + 0.3, "RestartButton") + "," + Button(t + 1.0, "SpinButton"));
        w.RunUntil(t + 14);
        // Still the size this spin ran with, 3 and then 2: the winner has left visit.round by now,
        // but the wheel itself is smaller only in the next pass.
        EXPECT_EQ(Whirlo::UISpin::instance->sectorCount, 3 - spin);
    }
    ASSERT_EQ(visit.round.size(), 1u);
    EXPECT_TRUE(Shown("FinalWinner"));
    EXPECT_EQ(TextOf("FinalText")->text.str(), visit.round.front());
    // Three although only two winners are out: undo mends the round and leaves its spin in the
    // history.
    EXPECT_EQ(visit.history.size(), 3u);
    // A new round brings every entry back.
    const double t = w.now();
    w.Script(Button(t + 0.3, "NewRoundButton"));
    w.RunUntil(t + 1);
    EXPECT_EQ(Whirlo::UISpin::instance->sectorCount, 3);
    // An empty round stands for the whole wheel with nobody removed, not for a wheel without
    // entries.
    EXPECT_TRUE(visit.round.empty());
}

TEST(ChooserModes, TeamsAreDealtWithSizesThatDifferByAtMostOne) {
    // No world is open here, so the test seeds the dice itself; the loops below make 9 * 3 * 20 =
    // 540 deals from this one seed.
    engine::Random::InitState(5);
    for (int n = 2; n <= 10; ++n)
        for (int teams = 2; teams <= 4; ++teams)
            for (int round = 0; round < 20; ++round) {
                const std::vector<int> dealt = UIClassic::DealTeams(n, teams);
                // Sizes start at 0 so that a team nobody joined counts too: two players in four
                // teams give two teams of 1 and two of 0, still a difference of 1.
                std::vector<int> sizes(static_cast<size_t>(teams), 0);
                for (int t : dealt) ++sizes.at(static_cast<size_t>(t));
                const auto [lo, hi] = std::minmax_element(sizes.begin(), sizes.end());
                EXPECT_LE(*hi - *lo, 1) << n << " players, " << teams << " teams";
            }
}

TEST(ChooserModes, EachModeEndsWithItsOwnResult) {
    // `count` is the number asked for and may be more than the fingers allow: 5 winners among 3
    // fingers become 2, and 4 teams for 3 fingers become 3. Mode 3 ranks everyone, and its check
    // does not look at count.
    struct Case {
        int mode, count, fingers;
    } cases[] = {{1, 3, 6}, {1, 5, 3}, {2, 3, 7}, {2, 4, 3}, {3, 0, 5}};
    for (const Case& c : cases) {
        PartyWorld w;
        OpenWith(w, "FingerChooser", [&] {
            PrefStore::SetInt(PartyPrefs::kChooserMode, c.mode);
            PrefStore::SetInt(PartyPrefs::kChooserWinners, c.count);
            PrefStore::SetInt(PartyPrefs::kChooserTeams, c.count);
        });
        w.Script(Fingers(c.fingers) + "," + Button(1.0, "StartButton"));
        w.RunUntil(9);
        auto result = w.Events("chooser");
        ASSERT_EQ(result.size(), 1u) << c.mode;
        const auto& r = result[0];
        if (c.mode == 1) {
            std::set<int> ids;
            for (auto& id : r["winners"]) ids.insert(id.get<int>());
            // Distinct winners, never everybody.
            EXPECT_EQ(ids.size(), static_cast<size_t>(std::min(c.count, c.fingers - 1)));
            EXPECT_EQ(r["winners"].size(), ids.size());
        } else if (c.mode == 2) {
            const int teams = std::min(c.count, c.fingers);
            ASSERT_EQ(r["teams"].size(), static_cast<size_t>(teams));
            std::set<int> all;
            for (auto& team : r["teams"]) {
                // The bounds are fingers / teams rounded down and up: 7 fingers in 3 teams give
                // sizes of 2 to 3, as 7 / 3 = 2 and (7 + 2) / 3 = 3.
                EXPECT_GE(team.size(), static_cast<size_t>(c.fingers / teams));
                EXPECT_LE(team.size(), static_cast<size_t>((c.fingers + teams - 1) / teams));
                for (auto& id : team) all.insert(id.get<int>());
            }
            EXPECT_EQ(all.size(), static_cast<size_t>(c.fingers));
            // Every circle wears its team's letter.
            for (size_t t = 0; t < r["teams"].size(); ++t)
                for (auto& id : r["teams"][t])
                    EXPECT_EQ(UIClassic::instance->touchPairs.at(id.get<int>()).touchItem->mark->text.str(),
                              std::string(1, static_cast<char>('A' + t)));
        } else {
            std::vector<int> order;
            for (auto& id : r["order"]) order.push_back(id.get<int>());
            ASSERT_EQ(order.size(), static_cast<size_t>(c.fingers));
            for (size_t place = 0; place < order.size(); ++place)
                EXPECT_EQ(UIClassic::instance->touchPairs.at(order[place]).touchItem->mark->text.str(),
                          std::to_string(place + 1));
            // Sorted only now, since the loop above needs the places. After sorting, a finger
            // listed twice would sit next to itself and adjacent_find would stop before the end.
            std::sort(order.begin(), order.end());
            EXPECT_EQ(std::adjacent_find(order.begin(), order.end()), order.end());
        }
        // The single winner field names the first entry of whichever list the mode made; for teams
        // that is the first member of the first team.
        EXPECT_EQ(r["winner"], c.mode == 2 ? r["teams"][0][0] : c.mode == 1 ? r["winners"][0] : r["order"][0]);
    }
}

TEST(ColorBlindAid, CirclesAndSectorsCarryNumbers) {
    {
        PartyWorld w;
        OpenWith(w, "FingerChooser", [] { PrefStore::SetBool(PartyPrefs::kColorBlindAid, true); });
        w.Script(Fingers(3));
        w.RunUntil(1);
        for (int id = 0; id < 3; ++id)
            EXPECT_EQ(UIClassic::instance->touchPairs.at(id).touchItem->mark->text.str(), std::to_string(id + 1));
        // The wheel is the numbered picture of its sectors.
        w.engine().LoadSceneNow("Spinner");
        const auto& spin = *Whirlo::UISpin::instance;
        auto* wheel = engine::GameObject::Find("Wheel")->GetComponent<engine::Image>();
        // Sprites are compared, not pixels, so this holds only while Wheel gives back the same
        // sprite for the same arguments; the size and sector count here must therefore match those
        // the scene uses. The next check shows that the number flag alone makes a different
        // sprite.
        EXPECT_EQ(wheel->sprite, content::PartyArt::Wheel(spin.spinResults, spin.resultColors, 1024, 12, true));
        EXPECT_NE(wheel->sprite, content::PartyArt::Wheel(spin.spinResults, spin.resultColors, 1024, 12, false));
    }
    // Off (the default): no marks.
    PartyWorld plain;
    plain.Open("FingerChooser");
    plain.Script(Fingers(2));
    plain.RunUntil(1);
    EXPECT_EQ(UIClassic::instance->touchPairs.at(0).touchItem->mark->text.str(), "");
}

TEST(CoinBoards, HistoryAndStreaksSurviveARestart) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "wobbet-coinh-XXXXXX").string();
    const std::filesystem::path root = ::mkdtemp(tmpl.data());
    std::string faces;
    {
        PartyWorld w(root);
        w.Open("CoinFlip", 3);
        w.Script(Click(0.5) + "," + Click(3.0) + "," + Click(5.5) + "," + Click(8.0));
        w.RunUntil(10.5);
        // One digit per landing, in order, so the string can be compared with the saved history as
        // it stands.
        for (auto& c : w.Events("coin")) faces += static_cast<char>('0' + c["face"].get<int>());
        ASSERT_EQ(faces.size(), 4u);
        EXPECT_EQ(TextOf("CoinWord")->text.str(), faces.back() == '1' ? "SUN!" : "MOON!");
        w.Quit();
    }
    // Works out the streaks separately from CoinHistory: run ends as the current streak and
    // longest as the best. Faces 0110 would take run through 1, 1, 2, 1 and leave longest at 2.
    int run = 1, longest = 1;
    for (size_t i = 1; i < faces.size(); ++i) {
        run = faces[i] == faces[i - 1] ? run + 1 : 1;
        longest = std::max(longest, run);
    }
    {
        PartyWorld w(root);
        w.Open("CoinFlip");
        w.Step();
        EXPECT_EQ(Whirlo::CoinHistory::faces(), faces);
        EXPECT_EQ(Whirlo::CoinHistory::streak(), run);
        EXPECT_EQ(Whirlo::CoinHistory::longest(), longest);
        const std::string name = faces.back() == '1' ? "SUN" : "MOON";
        EXPECT_EQ(TextOf("CoinStreak")->text.str(),
                  "Streak " + std::to_string(run) + " " + name + "   \u00B7   Longest " + std::to_string(longest));
        // The reset asks first, then clears the strip, the streaks and both tallies.
        w.Script(Button(1.0, "ResetTalliesButton"));
        w.RunUntil(1.5);
        EXPECT_TRUE(Shown("ResetConfirm"));
        EXPECT_EQ(Whirlo::CoinHistory::faces(), faces);
        w.Script(Button(2.0, "ConfirmResetButton"));
        w.RunUntil(2.5);
        EXPECT_FALSE(Shown("ResetConfirm"));
        EXPECT_EQ(Whirlo::CoinHistory::faces(), "");
        EXPECT_EQ(Whirlo::CoinHistory::longest(), 0);
        EXPECT_EQ(TextOf("SpinResult0")->text.str(), "0");
        EXPECT_EQ(TextOf("SpinResult1")->text.str(), "0");
    }
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

TEST(CoinBoards, ABestOfThreeEndsWhenOneFaceHasTwoWins) {
    PartyWorld w;
    OpenWith(
        w, "CoinFlip", [] { PrefStore::SetInt(PartyPrefs::kCoinBestOf, 3); }, 11);
    auto* board = engine::FindObjectOfType<Whirlo::CoinBoard>();
    ASSERT_NE(board, nullptr);
    std::string script;
    for (int i = 0; i < 6; ++i) script += (i ? "," : "") + Click(0.5 + 2.5 * i);
    w.Script(script);
    int wins[2] = {0, 0};
    bool ended = false;
    for (int i = 0; i < 6 && !ended; ++i) {
        // Stops 2.2 seconds after the tap, past the landing at 2.0 and before the next tap at 2.5,
        // so exactly one more result is in.
        w.RunUntil(0.5 + 2.5 * i + 2.2);
        const int face = w.Events("coin").back()["face"];
        ++wins[face];
        // Two wins decide a best of three, so the loop stops after two or three flips, and the
        // taps left in the script serve the next match.
        ended = wins[face] == 2;
        EXPECT_EQ(board->wins(face), wins[face]);
        const std::string match = TextOf("CoinMatch")->text.str();
        if (ended)
            EXPECT_EQ(match, std::string(face ? "SUN" : "MOON") + " wins the best of 3!");
        else
            EXPECT_EQ(match.find("wins"), std::string::npos) << match;
    }
    ASSERT_TRUE(ended);
    EXPECT_LE(wins[0] + wins[1], 3);
    // The next flip starts a new match.
    w.RunUntil(w.now() + 2.6);
    // The clock is now 4.8 seconds past the deciding tap: the next flip, tapped at 2.5, has landed
    // and the one after it has not started. A total of 1 also shows that the old wins were
    // cleared.
    EXPECT_EQ(board->wins(0) + board->wins(1), 1);
}
