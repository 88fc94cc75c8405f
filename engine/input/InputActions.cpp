/*
 * Turns the current key and pad state into the actions that went down this frame. Update clears
 * the last frame's results, then passes key edges, pad button edges, trigger pulls and stick
 * directions through Raise, which records each action with its source. Stick and trigger state is
 * kept per pad between frames, so Update has to run once per frame, after the input system has
 * applied its events.
 */
#include "engine/input/InputActions.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"

namespace engine {

namespace {
constexpr float kStickPress = 0.5f, kStickRelease = 0.35f, kTriggerPress = 0.5f, kTriggerRelease = 0.3f;
constexpr double kFirstRepeat = 0.4, kRepeat = 0.15;
// Indexed by the InputAction value, so the order must follow the enum; the assert below checks
// only the count.
const char* kNames[] = {"up", "down", "left", "right", "next", "previous", "press", "back", "pause", "swing"};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<int>(InputAction::Count));
}  // namespace

const char* InputActionName(InputAction a) {
    const int i = static_cast<int>(a);
    return i >= 0 && i < static_cast<int>(InputAction::Count) ? kNames[i] : "none";
}

// The first source of an action in a frame wins, and Update raises keys before pads. raised_ keeps
// every pair, so downOn can still answer for a second pad.
void InputActions::Raise(InputAction a, int source) {
    const int i = static_cast<int>(a);
    if (!down_[i]) source_[i] = source;
    down_[i] = true;
    if (!any_) anySource_ = source;
    any_ = true;
    raised_.emplace_back(a, source);
}

bool InputActions::downOn(InputAction a, int pad) const {
    return std::any_of(raised_.begin(), raised_.end(), [&](const auto& r) { return r.first == a && r.second == pad; });
}

// The reference points into sticks_, and adding another pad's state can invalidate it, so finish
// with it before the next call.
InputActions::StickState& InputActions::StateOf(int pad) {
    for (auto& s : sticks_)
        if (s.pad == pad) return s;
    sticks_.push_back({pad});
    return sticks_.back();
}

void InputActions::Update(const InputSystem& in, double realtime) {
    std::fill(std::begin(down_), std::end(down_), false);
    any_ = false;
    raised_.clear();
    using A = InputAction;
    using K = KeyCode;
    const int kb = kKeyboardSource;
    if (in.keyDown(K::UpArrow)) Raise(A::Up, kb);
    if (in.keyDown(K::DownArrow)) Raise(A::Down, kb);
    if (in.keyDown(K::LeftArrow)) Raise(A::Left, kb);
    if (in.keyDown(K::RightArrow)) Raise(A::Right, kb);
    if (in.keyDown(K::Tab)) Raise(in.key(K::LeftShift) || in.key(K::RightShift) ? A::Previous : A::Next, kb);
    if (in.keyDown(K::Return) || in.keyDown(K::Space)) Raise(A::Press, kb);
    if (in.keyDown(K::Escape) || in.keyDown(K::Backspace)) Raise(A::Back, kb);
    if (in.keyDown(K::Escape) || in.keyDown(K::P)) Raise(A::Pause, kb);
    if (in.keyDown(K::Space)) Raise(A::Swing, kb);

    // Pads that went away forget their stick state.
    sticks_.erase(std::remove_if(sticks_.begin(), sticks_.end(), [&](const StickState& s) { return !in.pad(s.pad); }),
                  sticks_.end());
    for (const Gamepad& p : in.pads()) {
        using B = PadButton;
        if (p.buttonDown(B::DpadUp)) Raise(A::Up, p.id);
        if (p.buttonDown(B::DpadDown)) Raise(A::Down, p.id);
        if (p.buttonDown(B::DpadLeft)) Raise(A::Left, p.id);
        if (p.buttonDown(B::DpadRight)) Raise(A::Right, p.id);
        if (p.buttonDown(B::A)) {
            Raise(A::Press, p.id);
            Raise(A::Swing, p.id);
        }
        if (p.buttonDown(B::B)) Raise(A::Back, p.id);
        if (p.buttonDown(B::Start)) Raise(A::Pause, p.id);

        StickState& s = StateOf(p.id);
        const float rt = p.axis(PadAxis::TriggerRight);
        if (!s.trigger && rt >= kTriggerPress) {
            s.trigger = true;
            Raise(A::Swing, p.id);
        } else if (s.trigger && rt < kTriggerRelease) {
            s.trigger = false;
        }
        // The stick as four directions, with a little hysteresis and a held repeat.
        const float x = p.axis(PadAxis::LeftX), y = p.axis(PadAxis::LeftY);
        const float len = std::sqrt(x * x + y * y);
        int dir = -1;
        if (len >= kStickPress || (s.dir >= 0 && len >= kStickRelease)) {
            // A tie between the axes counts as vertical.
            if (std::fabs(x) > std::fabs(y))
                dir = static_cast<int>(x > 0 ? A::Right : A::Left);
            else
                dir = static_cast<int>(y > 0 ? A::Up : A::Down);
        }
        if (dir < 0) {
            s.dir = -1;
        } else if (dir != s.dir) {
            // A new direction fires at once and restarts the long delay, even when the stick rolls
            // over without passing the centre.
            s.dir = dir;
            s.repeatAt = realtime + kFirstRepeat;
            Raise(static_cast<A>(dir), p.id);
        } else if (realtime >= s.repeatAt - 1e-9) {
            // Counted from this frame rather than from the old deadline, so one slow frame gives
            // one repeat and not a burst.
            s.repeatAt = realtime + kRepeat;
            Raise(static_cast<A>(dir), p.id);
        }
    }
}

}  // namespace engine
