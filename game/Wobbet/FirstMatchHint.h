#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
}

namespace Wobbet {

/// The first arena match of an install opens with a short card on how to play (drag to walk,
/// release or HIT! to swing, push others into the water). The matchmaking intro waits for it: the
/// arena stays frozen (the intro's hold) until a tap anywhere or Space or Return dismisses it.
/// While it shows, game code reads no input (the UI still does, and the card covers every
/// control), and the press that dismisses it stays swallowed through its release: it neither
/// swings nor joins nor presses a button. Once dismissed it is remembered in the typed
/// preferences (`firstMatchHintSeen`) and never shows again. Headless, autopilot and scripted runs
/// (no new player at the controls) never show it unless
/// the run asks for it (`--first-match-hint`).
///
/// Trace: `hint` {name "firstMatch", action "shown" | "dismissed"}.
class FirstMatchHint : public engine::Behaviour {
public:
    /// The preference that remembers the hint was seen.
    static constexpr const char* kSeenKey = "firstMatchHintSeen";

    /// The card's overlay, inactive until shown (scene-set).
    engine::Ref<engine::GameObject> root;
    /// A button covering the whole screen on the overlay; its click dismisses (scene-set).
    engine::Ref<engine::Button> dismissButton;

    /// Whether this run shows the hint now: not seen yet on this install, and a window run
    /// without the autopilot, or a run that asks for it.
    static bool Pending();

    /// Shows the card if Pending(); `then` runs once it is dismissed (one frame after the
    /// dismissing input, so its release is swallowed too). Returns false, and runs nothing,
    /// when there is nothing to show.
    bool Show(std::function<void()> then);

    /// Whether the card is up (or its dismissal is still swallowing the last input).
    bool showing() const { return state_ != State::Idle; }

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    enum class State { Idle, Shown, Dismissed };
    void Dismiss();
    void Block(bool blocked);

    State state_ = State::Idle;
    bool blocking_ = false;
    std::function<void()> then_;
};

}  // namespace Wobbet
