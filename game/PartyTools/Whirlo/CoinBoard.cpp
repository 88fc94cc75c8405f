/*
 * Connects a coin to its board of texts and buttons. Bind hangs three hooks on the coin: before a
 * draw the dice are seeded, at the draw Drawn records the face and counts it for the match, and at
 * the landing Landed writes out what Drawn counted. The best-of length is read from the
 * preferences each time, whereas the score, the match-over flag and the seed live only in this
 * object.
 */
#include "game/PartyTools/Whirlo/CoinBoard.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/PartyTools/PartyPrefs.h"
#include "game/PartyTools/PickSeed.h"
#include "game/PartyTools/Whirlo/CoinHistory.h"
#include "game/PartyTools/Whirlo/UICoin.h"
#include "game/Tamsel/Audio/Audio.h"
#include "game/Tamsel/PrefsType/PrefStore.h"

namespace Whirlo {

namespace {
// Both tables are indexed by face: 0 is the moon, 1 the sun.
const char* kWord[2] = {"MOON!", "SUN!"};
const char* kName[2] = {"MOON", "SUN"};
}  // namespace

int CoinBoard::bestOf() {
    const int n = PartyPrefs::Number(PartyPrefs::kCoinBestOf, 0);
    // Other stored numbers, such as 4, count as off.
    return n == 3 || n == 5 ? n : 0;
}

void CoinBoard::Bind() {
    // The reference reads null once the board is destroyed, so a hook or click that comes later
    // does nothing.
    engine::Ref<CoinBoard> self(this);
    if (coin) {
        coin->beforeDraw = [self] {
            if (self) self->seed_ = PickSeed::Begin();
        };
        coin->onDrawn = [self](int face) {
            if (self) self->Drawn(face);
        };
        coin->onLanded = [self](int face) {
            if (self) self->Landed(face);
        };
    }
    auto on = [self](engine::Ref<engine::Button>& b, auto action) {
        if (b)
            b->onClick.AddListener([self, action] {
                if (self) action(*self);
            });
    };
    on(modeBtn, [](CoinBoard& c) { c.NextMode(); });
    on(resetBtn, [](CoinBoard& c) { c.AskReset(); });
    on(confirmYes, [](CoinBoard& c) { c.ConfirmReset(true); });
    on(confirmNo, [](CoinBoard& c) { c.ConfirmReset(false); });
    if (confirmPanel) confirmPanel->SetActive(false);
    ShowHistory();
    ShowMatch(-1);
}

void CoinBoard::Drawn(int face) {
    CoinHistory::Add(face);
    if (resultWord) resultWord->text = "";
    if (seedText) seedText->text = "";
    if (bestOf() == 0) return;
    // A decided match keeps its counts until the next draw, which clears them and then counts as
    // the first flip of a new match.
    if (matchOver_) wins_[0] = wins_[1] = 0, matchOver_ = false;
    ++wins_[face == 1 ? 1 : 0];
}

void CoinBoard::Landed(int face) {
    face = face == 1 ? 1 : 0;
    if (resultWord) {
        resultWord->text = kWord[face];
        resultWord->color = face ? engine::Color(1.0f, 0.86f, 0.30f, 1) : engine::Color(0.90f, 0.93f, 1.0f, 1);
    }
    if (seedText && seed_) seedText->text = PickSeed::Line(seed_);
    ShowHistory();
    const int n = bestOf();
    int winner = -1;
    // Integer division gives the majority: more than 1 win in a best of 3, so 2, and more than 2
    // in a best of 5, so 3.
    if (n && wins_[face] > n / 2) {
        winner = face;
        matchOver_ = true;
    }
    ShowMatch(winner);
}

void CoinBoard::ShowHistory() {
    const std::string f = CoinHistory::faces();
    for (size_t i = 0; i < strip.size(); ++i) {
        if (!strip[i]) continue;
        // With three flips kept, slots 0 to 2 show their faces and the rest the empty picture.
        strip[i]->sprite = i < f.size() ? (f[i] == '1' ? face1 : face0) : emptySlot;
    }
    if (streakText) {
        const int s = CoinHistory::streak();
        streakText->text = s == 0 ? std::string("No flips yet")
                                  : "Streak " + std::to_string(s) + " " + kName[CoinHistory::streakFace()] +
                                        "   \u00B7   Longest " + std::to_string(CoinHistory::longest());
    }
}

void CoinBoard::ShowMatch(int winner) {
    const int n = bestOf();
    if (modeText) modeText->text = n ? "Best of " + std::to_string(n) : std::string("Best of: off");
    if (!matchText) return;
    if (!n) {
        matchText->text = "";
    } else if (winner >= 0) {
        matchText->text = std::string(kName[winner]) + " wins the best of " + std::to_string(n) + "!";
    } else {
        matchText->text = "Best of " + std::to_string(n) + ":  SUN " + std::to_string(wins_[1]) + "  \u2013  MOON " +
                          std::to_string(wins_[0]);
    }
}

void CoinBoard::NextMode() {
    // A flip in the air may already be counted in `wins_`; changing the mode now would wipe it
    // before Landed reads it.
    if (coin && coin->isFlipping) return;
    Tamsel::Audio::Play(Tamsel::AudioList::Btn, 1);
    const int n = bestOf();
    Tamsel::PrefStore::SetInt(PartyPrefs::kCoinBestOf, n == 0 ? 3 : n == 3 ? 5 : 0);
    wins_[0] = wins_[1] = 0;
    matchOver_ = false;
    ShowMatch(-1);
}

void CoinBoard::AskReset() {
    Tamsel::Audio::Play(Tamsel::AudioList::Btn, 1);
    if (confirmPanel) confirmPanel->SetActive(true);
}

void CoinBoard::ConfirmReset(bool yes) {
    Tamsel::Audio::Play(Tamsel::AudioList::Btn, 1);
    if (confirmPanel) confirmPanel->SetActive(false);
    if (!yes) return;
    // Cleared first, since ShowHistory below reads the history again.
    CoinHistory::Reset();
    wins_[0] = wins_[1] = 0;
    matchOver_ = false;
    if (coin) coin->LoadData();
    if (resultWord) resultWord->text = "";
    ShowHistory();
    ShowMatch(-1);
}

}  // namespace Whirlo
