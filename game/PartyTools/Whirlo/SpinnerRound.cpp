/*
 * Listens to one spin: its start begins a pick seed, and its result goes to the visit's history
 * and, with winner removal on, off the round that SpinnerVisit holds. The round lives in that
 * shared visit, not here, so it carries on after a scene reload until NewRound clears it.
 */
#include "game/PartyTools/Whirlo/SpinnerRound.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/PartyTools/PickSeed.h"
#include "game/PartyTools/Whirlo/SpinnerVisit.h"
#include "game/PartyTools/Whirlo/UISpin.h"
#include "game/PartyTools/Whirlo/WheelStore.h"
#include "game/Tamsel/Audio/Audio.h"

namespace Whirlo {

void SpinnerRound::Bind() {
    // Each lambda tests this Ref before calling in, so a hook or click is skipped once the Ref
    // reads as empty.
    engine::Ref<SpinnerRound> self(this);
    if (spin) {
        spin->onSpin = [self] {
            if (self) self->OnSpin();
        };
        spin->onResult = [self](int, const std::string& label) {
            if (self) self->OnResult(label);
        };
    }
    if (undoBtn)
        undoBtn->onClick.AddListener([self] {
            if (self) self->Undo();
        });
    if (newRoundBtn)
        newRoundBtn->onClick.AddListener([self] {
            if (self) self->NewRound();
        });
}

void SpinnerRound::OnSpin() {
    seed_ = PickSeed::Begin();
}

void SpinnerRound::OnResult(const std::string& label) {
    SpinnerVisit& visit = SpinnerVisit::current();
    visit.history.push_back(label);
    if (seedText && seed_) seedText->text = PickSeed::Line(seed_);
    // With removal off the result is only recorded; the round widgets keep their state.
    if (!WheelStore::removeWinner()) return;
    const auto& left = visit.RemoveWinner(wheelName, wheelEntries, label);
    if (undoBtn) undoBtn->gameObject()->SetActive(true);
    if (roundText)
        roundText->text = left.size() == 1 ? "Last one left" : std::to_string(left.size()) + " left on the wheel";
    // The card names the survivor, not the label just spun: from {A, B} a result of A leaves {B},
    // and B is shown.
    if (left.size() == 1 && finalCard) {
        if (finalText) finalText->text = left.front();
        finalCard->SetActive(true);
    }
}

void SpinnerRound::Undo() {
    Tamsel::Audio::Play(Tamsel::AudioList::Btn, 1);
    SpinnerVisit& visit = SpinnerVisit::current();
    if (!visit.Undo()) return;
    // One undo per result: the button goes even if older removals are still stacked. The history
    // keeps the label.
    if (undoBtn) undoBtn->gameObject()->SetActive(false);
    if (finalCard) finalCard->SetActive(false);
    if (roundText) roundText->text = "Put back";
}

void SpinnerRound::NewRound() {
    Tamsel::Audio::Play(Tamsel::AudioList::Btn, 1);
    SpinnerVisit::current().NewRound();
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name);
}

}  // namespace Whirlo
