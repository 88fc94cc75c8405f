#include "game/Wobbet/FirstMatchHint.h"

#include "engine/core/Engine.h"
#include "engine/core/RunConfig.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/Tamsel/PrefsType/PrefStore.h"

namespace Wobbet {

namespace {
void TraceHint(const char* action) {
    engine::Trace::Emit("hint", engine::Json{{"name", "firstMatch"}, {"action", action}});
}
engine::InputSystem* Inputs() {
    return engine::Engine::current().GetSystem<engine::InputSystem>();
}
}  // namespace

bool FirstMatchHint::Pending() {
    const engine::RunConfig& rc = engine::RunConfig::current();
    // The run's mode first: a run no new player is at (headless, the autopilot playing, a script
    // replaying) does not show it unless asked, and never opens the preferences for it.
    if ((rc.headless || rc.autopilot || rc.scripted) && !rc.firstMatchHint) return false;
    return !(Tamsel::PrefStore::HasKey(kSeenKey) && Tamsel::PrefStore::GetBool(kSeenKey, false));
}

void FirstMatchHint::Start() {
    if (state_ == State::Idle && root) root->SetActive(false);
    if (engine::Button* b = dismissButton.get()) b->onClick.AddListener([this] { Dismiss(); });
}

bool FirstMatchHint::Show(std::function<void()> then) {
    if (state_ != State::Idle || !Pending()) return false;
    then_ = std::move(then);
    state_ = State::Shown;
    if (root) root->SetActive(true);
    Block(true);
    TraceHint("shown");
    return true;
}

void FirstMatchHint::Update() {
    if (state_ == State::Shown) {
        // Something else may have lifted the block meanwhile (an advert closing): keep it.
        Block(true);
        if (engine::InputSystem* in = Inputs())
            if (in->keyDown(engine::KeyCode::Space) || in->keyDown(engine::KeyCode::Return)) Dismiss();
        return;
    }
    if (state_ == State::Dismissed) {
        // The frame after the dismissing input: game code reads input again (a finger still
        // down stays hidden from it until it lifts), and the intro starts.
        state_ = State::Idle;
        Block(false);
        if (auto then = std::move(then_)) then();
    }
}

void FirstMatchHint::Dismiss() {
    if (state_ != State::Shown) return;
    state_ = State::Dismissed;
    if (root) root->SetActive(false);
    Tamsel::PrefStore::SetBool(kSeenKey, true);
    Tamsel::PrefStore::Save();
    TraceHint("dismissed");
}

void FirstMatchHint::Block(bool blocked) {
    engine::InputSystem* in = Inputs();
    if (in == nullptr) return;
    if (blocked) {
        if (!in->gameInputBlocked()) in->SetGameInputBlocked(true);
        blocking_ = true;
    } else if (blocking_) {
        in->SetGameInputBlocked(false);
        blocking_ = false;
    }
}

void FirstMatchHint::OnDisable() {
    // Leaving the scene with the card up hands the input back.
    Block(false);
}

}  // namespace Wobbet
