#pragma once
#include <vector>

namespace engine {

class InputSystem;

/// What a press means to the app, whatever made it: a key, a pad's button or stick, a script.
/// Menus move a focus with the directions, Next and Previous, press with Press and go back with
/// Back; the arena pauses with Pause and swings with Swing.
enum class InputAction { Up, Down, Left, Right, Next, Previous, Press, Back, Pause, Swing, Count };
const char* InputActionName(InputAction a);

/// The source of an action that came from the keyboard (pads are named by their id, ≥ 0).
constexpr int kKeyboardSource = -1;

/// The actions that went down this frame, worked out from the input system's keys and pads:
///
/// | action | keys | pad |
/// |---|---|---|
/// | Up, Down, Left, Right | the arrows | the D-pad; the left stick past half way (again after 0.4 s, then every 0.15 s
/// while held) | | Next, Previous | Tab, Shift+Tab | — | | Press | Return, Space | A | | Back | Escape, Backspace | B |
/// | Pause | Escape, P | Start |
/// | Swing | Space | A, the right trigger past half way |
///
/// One key can mean several actions; who reads them decides which applies (a menu reads Press and
/// Back, a running match Pause and Swing).
class InputActions {
public:
    /// Works out this frame's actions (the input system calls it after applying its events).
    void Update(const InputSystem& input, double realtime);
    bool down(InputAction a) const { return down_[static_cast<int>(a)]; }
    /// The first source that raised `a` this frame (kKeyboardSource or a pad id); meaningless
    /// when `a` is not down.
    int source(InputAction a) const { return source_[static_cast<int>(a)]; }
    /// Whether `a` went down on the pad `pad` this frame.
    bool downOn(InputAction a, int pad) const;
    /// Whether any action went down this frame, and its source.
    bool any() const { return any_; }
    int anySource() const { return anySource_; }

private:
    static constexpr int kCount = static_cast<int>(InputAction::Count);
    void Raise(InputAction a, int source);
    struct StickState {
        int pad = 0;
        int dir = -1;          // the InputAction held by the stick, or -1
        double repeatAt = 0;   // when a held direction repeats
        bool trigger = false;  // the right trigger is past half way
    };
    StickState& StateOf(int pad);

    bool down_[kCount] = {};
    int source_[kCount] = {};
    bool any_ = false;
    int anySource_ = kKeyboardSource;
    std::vector<std::pair<InputAction, int>> raised_;
    std::vector<StickState> sticks_;
};

}  // namespace engine
