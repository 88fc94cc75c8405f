#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputActions.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen. Positions are screen pixels, origin bottom-left.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

enum class KeyCode {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Escape,
    Return,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    F1,
    F2,
    F3,
    Tab,
    Backspace,
    LeftShift,
    RightShift,
    Count
};

/// "A".."Z", "0".."9", "Space", "Escape", "Return", "Up"/"UpArrow", ... ; None when unknown.
KeyCode KeyCodeFromName(const std::string& name);
const char* KeyCodeName(KeyCode k);

/// The input layer: touches, the pointer, keys and named joysticks, updated once per frame at
/// the start of the frame from whatever sources feed it (SDL events, an input script, a bot).
class InputSystem : public EngineSystem {
public:
    int priority() const override { return -100; }
    void OnInput() override;

    // Feeding (sources call these any time; they apply at the next frame's input phase).
    /// A platform touch (any id; mapped to small finger ids, lowest free first).
    void PushTouch(long platformId, TouchPhase phase, Vector2 position);
    /// A tap: down on the next frame, up on the frame after.
    void PushTap(Vector2 position);
    /// A tap on the centre of the named button (see SetButtonLocator).
    void PushButtonTap(const std::string& name);
    void PushKey(KeyCode key, bool down);
    /// Typed text (UTF-8), as a platform's text input or a paste delivers it; a paste keeps its
    /// line breaks ('\n'). Arrives with the next frame's input phase.
    void PushText(const std::string& utf8) { pendingText_ += utf8; }
    /// Sets a scripted joystick value that holds until the next one.
    void SetJoystick(const std::string& name, Vector2 value);
    /// Clears a scripted joystick value (the on-screen stick and keys drive it again).
    void ClearJoystick(const std::string& name);

    // Game controllers (the SDL controller feed, scripted pads). A button or axis of a pad not
    // yet connected connects it first (a scripted pad needs no connect event).
    void PushPadConnected(int id, const std::string& name, bool rumble);
    void PushPadRemoved(int id);
    void PushPadButton(int id, PadButton button, bool down);
    void PushPadAxis(int id, PadAxis axis, float value);
    /// The connected pads, in the order they were connected.
    const std::vector<Gamepad>& pads() const { return pads_; }
    const Gamepad* pad(int id) const;
    /// The user's pad: the one claimed with ClaimUserPad while it stays connected, else the
    /// first connected pad; -1 without pads.
    int userPad() const;
    /// Makes `id` the user's pad (the pad that opened a mode on the home screen).
    void ClaimUserPad(int id) { claimedUserPad_ = id; }
    /// The pad last claimed (-1 for none; it may have gone away since).
    int claimedUserPad() const { return claimedUserPad_; }
    /// Starts a rumble of `strength` (0..1) for `seconds` on pad `id`, when it has one and a
    /// feed that can rumble is installed; returns whether it did.
    bool Rumble(int id, float strength, float seconds);
    /// The pad feed's rumble (the SDL controller feed installs one).
    using RumbleHandler = std::function<bool(int id, float strength, float seconds)>;
    void SetRumbleHandler(RumbleHandler h) { rumble_ = std::move(h); }
    /// The last rumble asked for (pad id, or -1 for none yet): for tests and the trace.
    int lastRumblePad() const { return lastRumblePad_; }

    /// This frame's actions (press, back, focus moves, pause, swing) from keys and pads.
    const InputActions& actions() const { return actions_; }
    /// Whether the last press of any kind came from a key or a pad rather than a finger or the
    /// mouse (the focus ring shows only then).
    bool navigatingByKeys() const { return navigatingByKeys_; }

    /// Finds a button's screen centre by object name. Sets `warning` when a tap there will not
    /// click it (inactive, not interactable, covered). Provided by the UI toolkit.
    using ButtonLocator = std::function<std::optional<Vector2>(const std::string& name, std::string& warning)>;
    void SetButtonLocator(ButtonLocator l) { locator_ = std::move(l); }
    /// Extra per-frame feeders (the SDL pump, the script source, the autopilot).
    void AddFeeder(std::function<void(InputSystem&)> feeder) { feeders_.push_back(std::move(feeder)); }

    // Reading.
    const std::vector<Touch>& touches() const { return touches_; }
    bool mouseDown(int b) const { return b == 0 && pointerDown_; }
    bool mouseHeld(int b) const { return b == 0 && pointerHeld_; }
    bool mouseUp(int b) const { return b == 0 && pointerUp_; }
    Vector2 pointerPosition() const { return pointerPos_; }
    int pointerFingerId() const { return pointerFinger_; }
    bool key(KeyCode k) const { return keys_[static_cast<int>(k)]; }
    bool keyDown(KeyCode k) const { return keysDown_[static_cast<int>(k)]; }
    bool keyUp(KeyCode k) const { return keysUp_[static_cast<int>(k)]; }
    /// The text typed or pasted since the last frame (empty when none).
    const std::string& text() const { return text_; }
    /// A scripted or bot value for a named joystick, if one is set.
    std::optional<Vector2> scriptedJoystick(const std::string& name) const;

    /// While something covers the whole screen (a shown advert), game code reads no touches,
    /// pointer or keys through `Input`; the UI still reads them here. Fingers that are down when
    /// the block ends stay hidden from game code until they lift.
    void SetGameInputBlocked(bool blocked);
    bool gameInputBlocked() const { return blocked_; }
    /// Whether game code may see this finger now.
    bool visibleToGame(int fingerId) const;
    /// The pointer's release this frame belongs to a finger game code may not see.
    bool pointerUpHidden() const { return pointerUpHidden_; }

private:
    struct Pending {
        enum class Kind { Touch, Key, PadConnect, PadRemove, PadButton, PadAxis } kind;
        long platformId = 0;
        TouchPhase phase = TouchPhase::Began;
        Vector2 position;
        KeyCode key = KeyCode::None;
        bool down = false;
        int pad = 0, code = 0;  // pad events: the pad, the button or axis
        float value = 0;
        std::string name;
    };
    struct Live {
        long platformId;
        int fingerId;
        long beganFrame;
    };
    void Apply(const Pending& p);
    void ApplyPad(const Pending& p);
    Gamepad* MutablePad(int id);
    int AllocateFinger();

    std::vector<Pending> pending_;
    std::vector<Pending> deferred_;  // ends of touches that began in the same frame
    std::vector<Pending> heldEnds_;  // such ends from before a game pause, until it ends
    bool holdingEnds_ = false;
    std::vector<Touch> touches_;
    std::vector<Live> live_;
    std::vector<std::function<void(InputSystem&)>> feeders_;
    ButtonLocator locator_;
    std::vector<std::pair<std::string, Vector2>> joysticks_;
    long nextTapId_ = -1000000;
    bool blocked_ = false;
    bool pointerUpHidden_ = false;
    std::vector<int> hiddenFingers_;
    int pointerFinger_ = -1;
    bool pointerDown_ = false, pointerHeld_ = false, pointerUp_ = false;
    Vector2 pointerPos_;
    bool keys_[static_cast<int>(KeyCode::Count)] = {};
    bool keysDown_[static_cast<int>(KeyCode::Count)] = {};
    bool keysUp_[static_cast<int>(KeyCode::Count)] = {};
    std::string text_, pendingText_;
    std::vector<Gamepad> pads_;
    int claimedUserPad_ = -1;
    RumbleHandler rumble_;
    int lastRumblePad_ = -1;
    InputActions actions_;
    bool navigatingByKeys_ = false;
};

/// Static facade over the current engine's input system.
class Input {
public:
    static int touchCount();
    static Touch GetTouch(int index);
    static std::vector<Touch> touches();
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    /// Pointer position in screen pixels (z = 0).
    static Vector3 mousePosition();
    static bool GetKeyDown(KeyCode k);
    static bool GetKey(KeyCode k);
    static bool GetKeyUp(KeyCode k);
    /// The text typed or pasted this frame (UTF-8, empty when none).
    static std::string inputString();
    static InputSystem& system();
};

}  // namespace engine
