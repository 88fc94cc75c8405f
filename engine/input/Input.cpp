/*
 * Collects touches, keys and pad events in a queue and applies them once per frame in OnInput, so
 * that state stays fixed between frames. The Push methods only append; Apply then updates the key
 * arrays, the touch list and the single pointer that stands in for a mouse. Ends that come too
 * early are deferred to a later frame. The static Input functions at the bottom are the game's
 * view of this state: they hide what happens while game input is blocked and fingers that were
 * already down when the block lifted.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/Debug.h"

namespace engine {

namespace {
struct KeyName {
    const char* name;
    KeyCode code;
};
// Several names may share a code, and KeyCodeName returns the first match, so order matters:
// KeyCode::Return reads back as "Return" rather than "Enter", and UpArrow as "Up".
const KeyName kNames[] = {
    {"Space", KeyCode::Space},       {"Escape", KeyCode::Escape},       {"Return", KeyCode::Return},
    {"Enter", KeyCode::Return},      {"Up", KeyCode::UpArrow},          {"Down", KeyCode::DownArrow},
    {"Left", KeyCode::LeftArrow},    {"Right", KeyCode::RightArrow},    {"UpArrow", KeyCode::UpArrow},
    {"DownArrow", KeyCode::DownArrow}, {"LeftArrow", KeyCode::LeftArrow}, {"RightArrow", KeyCode::RightArrow},
    {"F1", KeyCode::F1},             {"F2", KeyCode::F2},               {"F3", KeyCode::F3},
    {"Tab", KeyCode::Tab},           {"Backspace", KeyCode::Backspace},
    {"Shift", KeyCode::LeftShift},   {"LeftShift", KeyCode::LeftShift}, {"RightShift", KeyCode::RightShift},
};
}  // namespace

KeyCode KeyCodeFromName(const std::string& n) {
    // Single letters work in either case and rely on consecutive codes: "c" becomes A + 2. Longer
    // names must match the table exactly, so "space" gives None.
    if (n.size() == 1) {
        char c = n[0];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'A'));
        if (c >= '0' && c <= '9') return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
        return KeyCode::None;
    }
    for (auto& k : kNames)
        if (n == k.name) return k.code;
    return KeyCode::None;
}

const char* KeyCodeName(KeyCode k) {
    static const char* letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    static const char* digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    int i = static_cast<int>(k);
    if (k >= KeyCode::A && k <= KeyCode::Z) return letters[i - static_cast<int>(KeyCode::A)];
    if (k >= KeyCode::Alpha0 && k <= KeyCode::Alpha9) return digits[i - static_cast<int>(KeyCode::Alpha0)];
    for (auto& kn : kNames)
        if (kn.code == k) return kn.name;
    return "None";
}

void InputSystem::PushTouch(long platformId, TouchPhase phase, Vector2 position) {
    Pending p{Pending::Kind::Touch};
    p.platformId = platformId;
    p.phase = phase;
    p.position = position;
    pending_.push_back(p);
}

void InputSystem::PushTap(Vector2 position) {
    // Each tap takes a fresh id, so two taps queued together are tracked as two separate touches.
    long id = nextTapId_--;
    PushTouch(id, TouchPhase::Began, position);
    // Both events are queued at once; Apply holds the end back so that the tap is seen as down for
    // a frame.
    PushTouch(id, TouchPhase::Ended, position);
}

void InputSystem::PushButtonTap(const std::string& name) {
    if (!locator_) {
        Debug::LogWarning("input: no UI to find the button '" + name + "'");
        return;
    }
    std::string warning;
    auto pos = locator_(name, warning);
    // The locator can warn with or without a position: without one its text replaces the general
    // message, with one the tap still goes ahead.
    if (!pos) {
        Debug::LogWarning(warning.empty() ? "input: no active button named '" + name + "'" : warning);
        return;
    }
    if (!warning.empty()) Debug::LogWarning(warning);
    PushTap(*pos);
}

void InputSystem::PushKey(KeyCode key, bool down) {
    if (key == KeyCode::None) return;
    Pending p{Pending::Kind::Key};
    p.key = key;
    p.down = down;
    pending_.push_back(p);
}

// A scripted value stays in force until it is set again or cleared; each name has at most one
// entry.
void InputSystem::SetJoystick(const std::string& name, Vector2 value) {
    for (auto& j : joysticks_)
        if (j.first == name) {
            j.second = value;
            return;
        }
    joysticks_.emplace_back(name, value);
}

void InputSystem::ClearJoystick(const std::string& name) {
    joysticks_.erase(std::remove_if(joysticks_.begin(), joysticks_.end(), [&](auto& j) { return j.first == name; }),
                     joysticks_.end());
}

std::optional<Vector2> InputSystem::scriptedJoystick(const std::string& name) const {
    for (auto& j : joysticks_)
        if (j.first == name) return j.second;
    return std::nullopt;
}

void InputSystem::SetGameInputBlocked(bool blocked) {
    if (blocked == blocked_) return;
    blocked_ = blocked;
    // Fingers still down when the block lifts stay hidden until they end, so a press that began on
    // a menu does not carry on into the game. Nothing is needed when blocking starts, because
    // visibleToGame then refuses every finger.
    if (!blocked) {
        hiddenFingers_.clear();
        for (auto& t : touches_) hiddenFingers_.push_back(t.fingerId);
    }
}

bool InputSystem::visibleToGame(int fingerId) const {
    if (blocked_) return false;
    return std::find(hiddenFingers_.begin(), hiddenFingers_.end(), fingerId) == hiddenFingers_.end();
}

int InputSystem::AllocateFinger() {
    // Takes the lowest free number: with fingers 0 and 2 live, the next is 1. Numbers are
    // therefore reused once a touch has left.
    for (int id = 0;; ++id) {
        bool used = std::any_of(live_.begin(), live_.end(), [id](const Live& l) { return l.fingerId == id; });
        if (!used) return id;
    }
}

void InputSystem::OnInput() {
    // Down and up flags mark changes and last for a single frame, while the held state carries
    // over.
    std::fill(std::begin(keysDown_), std::end(keysDown_), false);
    std::fill(std::begin(keysUp_), std::end(keysUp_), false);
    for (Gamepad& pad : pads_) {
        std::fill(std::begin(pad.down), std::end(pad.down), false);
        std::fill(std::begin(pad.up), std::end(pad.up), false);
    }
    pointerDown_ = pointerUp_ = pointerUpHidden_ = false;

    // Touches that ended last frame leave now; the rest are stationary until they move.
    std::vector<int> gone;
    for (auto& t : touches_)
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) gone.push_back(t.fingerId);
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) {
                                      return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                  }),
                   touches_.end());
    // Finger numbers are reused, so an entry left here would hide the next, unrelated touch given
    // the same number.
    hiddenFingers_.erase(std::remove_if(hiddenFingers_.begin(), hiddenFingers_.end(),
                                        [&](int f) { return std::find(gone.begin(), gone.end(), f) != gone.end(); }),
                         hiddenFingers_.end());
    // Dropping the live entry is what frees the finger number and lets the same platform id begin
    // again.
    live_.erase(std::remove_if(live_.begin(), live_.end(),
                               [&](const Live& l) {
                                   return std::find(gone.begin(), gone.end(), l.fingerId) != gone.end();
                               }),
                live_.end());
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }

    // Feeders run before the queue is drained, so whatever they push takes effect in this same
    // frame.
    for (auto& f : feeders_) f(*this);
    // The ends of taps that began just before a game pause wait for the game to go on, so the
    // game sees them as it would have without the pause (the menu's own taps go through).
    const bool gamePaused = Engine::current().gamePaused();
    // Runs only on the first paused frame, so ends deferred later, during the pause, are not held.
    if (gamePaused && !holdingEnds_) {
        heldEnds_ = std::move(deferred_);
        deferred_.clear();
        holdingEnds_ = true;
    } else if (!gamePaused && holdingEnds_) {
        // Held ends go to the front, since they are older than anything deferred during the pause.
        deferred_.insert(deferred_.begin(), heldEnds_.begin(), heldEnds_.end());
        heldEnds_.clear();
        holdingEnds_ = false;
    }
    // The list is moved out first because Apply may defer events again while the loop runs.
    // Deferred events go ahead of new ones, so an old end is handled before a new begin with the
    // same id.
    std::vector<Pending> work = std::move(deferred_);
    deferred_.clear();
    work.insert(work.end(), pending_.begin(), pending_.end());
    pending_.clear();
    for (auto& p : work) Apply(p);
    text_ = std::move(pendingText_);
    pendingText_.clear();

    // Runs after the events are applied, so actions are worked out from this frame's input.
    actions_.Update(*this, Engine::current().realtime());
    if (actions_.any()) navigatingByKeys_ = true;
    // Checked last, so a touch that begins in the same frame as a key action wins.
    for (const Touch& t : touches_)
        if (t.phase == TouchPhase::Began) navigatingByKeys_ = false;
}

void InputSystem::Apply(const Pending& p) {
    if (p.kind != Pending::Kind::Key && p.kind != Pending::Kind::Touch) {
        ApplyPad(p);
        return;
    }
    if (p.kind == Pending::Kind::Key) {
        int i = static_cast<int>(p.key);
        // Flags are set only on a real change, so a repeated down is not a second press. A down
        // and an up in one batch set both flags and leave the key released.
        if (p.down && !keys_[i]) keysDown_[i] = true;
        if (!p.down && keys_[i]) keysUp_[i] = true;
        keys_[i] = p.down;
        return;
    }
    const long frame = Engine::current().frameCount();
    auto live = std::find_if(live_.begin(), live_.end(), [&](const Live& l) { return l.platformId == p.platformId; });
    auto touchOf = [&](int finger) {
        return std::find_if(touches_.begin(), touches_.end(), [finger](const Touch& t) { return t.fingerId == finger; });
    };
    // A begin for an id that is still live does not open a second touch; it falls through and is
    // treated as a move.
    if (p.phase == TouchPhase::Began && live == live_.end()) {
        Live l{p.platformId, AllocateFinger(), frame};
        live_.push_back(l);
        Touch t;
        t.fingerId = l.fingerId;
        t.position = p.position;
        t.phase = TouchPhase::Began;
        touches_.push_back(t);
        // Keeps the list in finger order whatever order the touches arrived in. The iterators
        // found above are not valid past this point.
        std::sort(touches_.begin(), touches_.end(), [](const Touch& a, const Touch& b) { return a.fingerId < b.fingerId; });
        // The first finger down becomes the pointer and keeps that role until it lifts. Other
        // fingers already down do not take over; only a later begin does.
        if (pointerFinger_ < 0) {
            pointerFinger_ = l.fingerId;
            pointerDown_ = pointerHeld_ = true;
            pointerPos_ = p.position;
        }
        return;
    }
    if (live == live_.end()) return;  // moves or ends of unknown touches
    auto t = touchOf(live->fingerId);
    if (t == touches_.end()) return;
    if (p.phase == TouchPhase::Ended || p.phase == TouchPhase::Canceled) {
        // A tap that begins and ends in frame 7 has its end deferred and applied in frame 8,
        // unless a pause holds it longer. A second end for a touch that has already ended is
        // deferred too, and finds no live touch next frame.
        if (live->beganFrame == frame || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) {
            deferred_.push_back(p);  // a touch is down for at least one frame
            return;
        }
        t->deltaPosition = p.position - t->position;
        t->position = p.position;
        t->phase = p.phase;
        if (pointerFinger_ == t->fingerId) {
            pointerUp_ = true;
            // Recorded now because pointerFinger_ is cleared just below, after which nobody could
            // ask whether this finger was hidden.
            pointerUpHidden_ = !visibleToGame(t->fingerId);
            pointerHeld_ = false;
            pointerFinger_ = -1;
            pointerPos_ = p.position;
        }
        return;
    }
    // Began again, moved or stationary: follow the finger.
    t->deltaPosition = t->deltaPosition + (p.position - t->position);
    t->position = p.position;
    // A new touch keeps Began for its whole first frame even if it also moves, so the game cannot
    // miss the start.
    if (t->phase != TouchPhase::Began && p.phase != TouchPhase::Stationary) t->phase = TouchPhase::Moved;
    if (pointerFinger_ == t->fingerId) pointerPos_ = p.position;
}

InputSystem& Input::system() { return *Engine::current().GetOrAddSystem<InputSystem>(); }

namespace {
bool PointerVisible(const InputSystem& in) {
    const int f = in.pointerFingerId();
    // With no finger down there is nothing to hide, so only the block counts.
    return !in.gameInputBlocked() && (f < 0 || in.visibleToGame(f));
}
}  // namespace

// Builds a filtered copy on each call, so indexes count visible touches only and may differ from
// those in the system's list.
std::vector<Touch> Input::touches() {
    const InputSystem& in = system();
    std::vector<Touch> out;
    for (const Touch& t : in.touches())
        if (in.visibleToGame(t.fingerId)) out.push_back(t);
    return out;
}
int Input::touchCount() { return static_cast<int>(touches().size()); }
// at() throws std::out_of_range for a bad index; a negative one turns into a huge unsigned value
// and throws as well.
Touch Input::GetTouch(int index) { return touches().at(static_cast<size_t>(index)); }
bool Input::GetMouseButtonDown(int b) { return system().mouseDown(b) && PointerVisible(system()); }
bool Input::GetMouseButton(int b) { return system().mouseHeld(b) && PointerVisible(system()); }
bool Input::GetMouseButtonUp(int b) {
    const InputSystem& in = system();
    // The pointer finger has already been released here; its up is hidden while blocked or when
    // it went down under the block.
    return in.mouseUp(b) && !in.gameInputBlocked() && !in.pointerUpHidden();
}
Vector3 Input::mousePosition() {
    // Unlike the buttons, the position is reported even while game input is blocked.
    Vector2 p = system().pointerPosition();
    return {p.x, p.y, 0};
}
std::string Input::inputString() { return system().gameInputBlocked() ? std::string() : system().text(); }
bool Input::GetKeyDown(KeyCode k) { return system().keyDown(k) && !system().gameInputBlocked(); }
// Keys are still tracked under a block, so one held when it lifts reads as held at once, without a
// new GetKeyDown.
bool Input::GetKey(KeyCode k) { return system().key(k) && !system().gameInputBlocked(); }
bool Input::GetKeyUp(KeyCode k) { return system().keyUp(k) && !system().gameInputBlocked(); }

}  // namespace engine
