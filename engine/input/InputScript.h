#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

/// One timed event of an input script (times are real seconds since start-up).
struct InputScriptEvent {
    enum class Kind { Touch, Click, Button, Key, Joystick, App, Text, PadButton, PadAxis, PadConnect, PadRemove };
    double t = 0;
    Kind kind = Kind::Touch;
    int id = 0;                    ///< touch id
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;              ///< touch / click
    std::string name;              ///< button object name, joystick name, app event, typed text
    KeyCode key = KeyCode::None;
    bool down = false;  ///< key phase
    Vector2 value;      ///< joystick
    int pad = 0;        ///< pad events: the pad's id
    PadButton padButton = PadButton::Count;
    PadAxis padAxis = PadAxis::Count;
    float axisValue = 0;  ///< pad axis; pad connect: `down` is whether it rumbles
    /// The person an event belongs to: 0 (the default) is the user; 1..3 are the people who joined
    /// a couch match, each playing on a pad of their own, the pad id `kPersonPadBase` + player
    /// (beyond the ids a script's pad events may use). Their `joystick` events move that pad's
    /// left stick and their `click` events press its A (released on the next frame).
    int player = 0;
    static constexpr int kMaxPlayers = 4;
    static constexpr int kPersonPadBase = 1000;
};

/// A parsed input script: {"events":[...]} sorted by time (stable for equal times).
struct InputScript {
    std::vector<InputScriptEvent> events;
    /// Parses a script; throws DataError naming `file`, the position and the reason.
    static InputScript Parse(const std::string& text, const std::string& file);
    /// Reads and parses a script file: only a regular file (a FIFO or a device is refused without
    /// blocking) of at most kMaxBytes; every refusal is a DataError naming the file.
    static InputScript Load(const std::string& path);
    static constexpr std::size_t kMaxBytes = std::size_t{4} << 20;
};

/// Replays a script into an input system; app events (pause, resume, quit) go to `onApp`.
class ScriptedInput {
public:
    ScriptedInput(InputScript script, std::function<void(const std::string&)> onApp);
    /// Delivers every event due at real time `now` (t <= now); returns how many.
    int Deliver(double now, InputSystem& input);
    /// The time of the next undelivered event, or a negative value when none is left.
    double nextTime() const;
    bool finished() const { return next_ >= script_.events.size(); }
    /// The time of the script's last event, or a negative value for an empty script.
    double lastTime() const { return script_.events.empty() ? -1.0 : script_.events.back().t; }

private:
    InputScript script_;
    size_t next_ = 0;
    /// Person pads whose A a click pressed on the last delivery (released on the next one).
    std::vector<int> release_;
    std::function<void(const std::string&)> onApp_;
};

}  // namespace engine
